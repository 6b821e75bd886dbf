// Small text rules shared by the data build: keys for matching poems, line clean-up and the
// poem's line length.

const HAN = /[\u3400-\u9fff\uf900-\ufaff\u{20000}-\u{2ffff}]/u;
// Marks that end a clause; the game cuts sentences at the same marks.
const CLAUSE_END = /[，。？！；：、,.?!;:\r\n]/u;

// The Chinese characters of a text only: what two versions of a poem are compared on.
export function hanKey(s) {
  let out = '';
  for (const ch of s) if (HAN.test(ch)) out += ch;
  return out;
}

// Variant characters of the old editions, written as the textbooks write them.
const STANDARD_FORMS = new Map(Object.entries({
  穉: '稚', 邨: '村', 嬾: '懒', 躶: '裸', 锺: '钟', 沈: '沉', 疎: '疏', 迳: '径', 茆: '茅',
  猨: '猿', 鴈: '雁', 鸎: '莺', 暎: '映', 劒: '剑', 馿: '驴', 顋: '腮', 蘂: '蕊', 徧: '遍',
  馀: '余', 峯: '峰', 啓: '启', 牕: '窗', 窻: '窗', 裏: '里', 纔: '才', 迴: '回', 囘: '回',
  鬭: '斗', 盃: '杯', 牀: '床', 罇: '樽', 濶: '阔', 綵: '彩', 衹: '只', 秖: '只', 凴: '凭',
  谿: '溪', 欵: '款', 蹔: '暂', 絃: '弦', 簷: '檐', 栢: '柏', 賸: '剩', 踨: '踪', 聴: '听',
  鬬: '斗', 懽: '欢', 篴: '笛', 遶: '绕', 秪: '只', '\u{2ab62}': '摐', '\u{2aa58}': '巘', 䜩: '讌',
}));

export function standardForms(s) {
  let out = '';
  for (const ch of s) out += STANDARD_FORMS.get(ch) ?? ch;
  return out;
}

// Editors' notes in the corpora, "(腾 一作：螣)", are not part of the poem; some collections
// drop the mark at the end of a line, which must still end a clause.
export function tidyCorpusLine(line) {
  let s = line.replace(/[(（][^()（）]*[)）]/gu, '').replace(/\s+/gu, '').trim();
  if (s !== '' && HAN.test([...s].pop())) s += '。';
  return s;
}

// A corpus line as the curriculum table keeps it.
export function cleanCorpusLine(line) {
  return tidyCorpusLine(standardForms(line));
}

// Lengths of a text's clauses, counting Chinese characters between clause marks.
export function clauseLengths(text) {
  const out = [];
  for (const part of text.split(CLAUSE_END)) {
    const n = [...hanKey(part)].length;
    if (n > 0) out.push(n);
  }
  return out;
}

// 5 or 7 when every clause has that many characters, else 0.
export function senWords(text) {
  const lens = clauseLengths(text);
  if (lens.length === 0) return 0;
  if (lens.every((n) => n === 5)) return 5;
  if (lens.every((n) => n === 7)) return 7;
  return 0;
}

// Titles compare without brackets, marks and spaces; "（其二）" style part numbers are cut off.
export function baseTitle(title) {
  return hanKey(title.replace(/[（(][^）)]*[）)]/gu, '').replace(/[·・].*$/u, ''));
}
