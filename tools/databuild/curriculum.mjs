// The school curriculum table TB112: the list in data/curriculum.tsv, each poem's text taken
// from the hand-kept file first (textbook versions and poems the corpora lack), then from the
// corpora in order of how closely their texts follow the textbooks.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import { baseTitle, cleanCorpusLine, clauseLengths, hanKey, senWords, standardForms, stripNotes } from './text_rules.mjs';
import { comparable, diffHunks, hunkContext } from './compare.mjs';
import { closest } from './tang300.mjs';

export const LEVELS = [
  { name: '小学', first: 1, last: 139 },
  { name: '初中', first: 140, last: 269 },
  { name: '高中', first: 270, last: 342 },
];

// Lower rank wins when several sources hold the poem. fortunes-zh and 千家诗 follow the school
// readings more often than 全唐诗 does, but carry slips: every text is compared with a second
// source, and the differences are judged in the hand-kept file. The editions read only to
// check against come last, so that they are never a poem's text while another source has it.
const SOURCE_RANK = ['fortunes', 'qianjia', 'nalan', 'nantang', 'huajian', 'caocao', 'shijing',
  'chuci', 'tang', 'songci', 'song', 'yuanqu', 'tangshi300', 'shuimo', 'songci300', 'yuding'];

// The rows of a tab-separated file of the project's data: blank and '#' lines left out, the
// first row naming the columns. [{r: {column: cell}, where: "file:line"}]
function readTsvRows(file) {
  const out = [];
  let header = null;
  fs.readFileSync(file, 'utf8').split(/\r?\n/).forEach((line, i) => {
    if (line.trim() === '' || line.startsWith('#')) return;
    const cells = line.split('\t').map((c) => c.trim());
    if (!header) {
      header = cells;
      return;
    }
    out.push({ r: Object.fromEntries(header.map((h, k) => [h, cells[k] ?? ''])), where: `${file}:${i + 1}` });
  });
  return out;
}

export function readCurriculum(file) {
  const rows = [];
  for (const { r, where } of readTsvRows(file)) {
    const id = Number(r.id);
    if (!Number.isInteger(id)) throw new Error(`${where}: bad id "${r.id}"`);
    if (!r.title || !r.author || !r.dynasty) throw new Error(`${where}: title, author and dynasty are required`);
    const senwords = r.senwords ? Number(r.senwords) : null;
    if (senwords !== null && senwords !== 5 && senwords !== 7) throw new Error(`${where}: senwords must be 5 or 7`);
    rows.push({ id, level: r.level, title: r.title, author: r.author, dynasty: r.dynasty,
      first: r.first ?? '', senwords, book: r.book ?? '', lesson: r.lesson ?? '', where });
  }
  checkIds(rows, file);
  return rows;
}

// Each level's poems carry the IDs from the first of its range on, without a gap, and never
// run past its range: the game selects a level by ID alone.
function checkIds(rows, file) {
  for (const lv of LEVELS) {
    const mine = rows.filter((r) => r.level === lv.name);
    mine.forEach((r, k) => {
      if (r.id !== lv.first + k) {
        throw new Error(`${r.where}: ${lv.name} ids must run from ${lv.first} without a gap; found ${r.id}`);
      }
    });
    if (mine.length && mine[mine.length - 1].id > lv.last) {
      throw new Error(`${file}: ${lv.name} lists ${mine.length} poems, more than its ids ${lv.first}–${lv.last} hold`);
    }
  }
  const known = new Set(LEVELS.map((l) => l.name));
  for (const r of rows) if (!known.has(r.level)) throw new Error(`${r.where}: unknown level "${r.level}"`);
  for (let k = 1; k < rows.length; k++) {
    if (rows[k].id <= rows[k - 1].id) throw new Error(`${rows[k].where}: ids must rise`);
  }
}

// data/hand_kept_poems.json: [{title, author, lines: [...]}]. Several poems may share a title
// and author (杜甫's 绝句); the list's first words tell them apart.
export function readHandKept(file) {
  const list = JSON.parse(fs.readFileSync(file, 'utf8'));
  for (const p of list) {
    if (!p.title || !p.author) throw new Error(`${file}: every poem needs a title and an author`);
    // An entry without lines only judges the differences of the corpus text it keeps.
    if (p.lines === undefined && Array.isArray(p.differences)) continue;
    if (!Array.isArray(p.lines) || p.lines.length === 0 || p.lines.some((l) => typeof l !== 'string')) {
      throw new Error(`${file}: ${p.title} needs its lines as a list of texts`);
    }
  }
  return list;
}

export function findHandKept(entry, handKept) {
  const first = hanKey(entry.first);
  // A kept title may lack the first words or part number the list adds to tell poems apart.
  const sameTitle = (t) => t === entry.title || baseTitle(t) === baseTitle(entry.title);
  const hits = handKept.filter((p) => sameTitle(p.title) && p.author === entry.author &&
    hanKey(p.lines ? p.lines.join('') : entry.first).startsWith(first));
  if (hits.length > 1) throw new Error(`${entry.where}: ${entry.title} is kept by hand more than once`);
  return hits[0] ?? null;
}

// data/second_readings.tsv: a second witness for school poems that the corpora hold once or not
// at all: the text a textbook page or a public page gives, with where it was read.
// [{title, author, source, lines, part}]; `part` marks a source that gives only part of the poem.
export function readSecondReadings(file) {
  const out = [];
  for (const { r, where } of readTsvRows(file)) {
    if (!r.title || !r.author || !r.source || !r.text) throw new Error(`${where}: title, author, source and text are required`);
    if (r.part !== '' && r.part !== 'part') throw new Error(`${where}: part is empty or "part"`);
    if (out.some((o) => o.title === r.title && o.author === r.author)) {
      throw new Error(`${where}: ${r.title} has a second reading already`);
    }
    out.push({ title: r.title, author: r.author, source: r.source, lines: r.text.split('/'), part: r.part === 'part', where });
  }
  return out;
}

// Index of corpus poems by the first few characters of their text and by author.
const PREFIX = 4;
export function indexCorpus(poems) {
  const byPrefix = new Map();
  const byAuthor = new Map();
  for (const p of poems) {
    const key = [...hanKey(standardForms(p.lines.join('')))].slice(0, PREFIX).join('');
    if (!byPrefix.has(key)) byPrefix.set(key, []);
    byPrefix.get(key).push(p);
    if (!byAuthor.has(p.author)) byAuthor.set(p.author, []);
    byAuthor.get(p.author).push(p);
  }
  return { byPrefix, byAuthor };
}

function rank(src) {
  const r = SOURCE_RANK.indexOf(src);
  return r < 0 ? SOURCE_RANK.length : r;
}

const ANONYMOUS = /^(佚名|无名氏|.*乐府|.*民歌)$/u;

// An anonymous poem only matches an anonymous corpus poem: later poets' imitations carry the
// same titles and first lines (拟古 迢迢牵牛星).
function authorFits(entry, p) {
  if (ANONYMOUS.test(entry.author)) return p.author === '' || ANONYMOUS.test(p.author);
  if (p.author === entry.author) return true;
  // Another attribution of the same poem (卢钺 / 卢梅坡) must at least carry the title.
  const want = baseTitle(entry.title);
  return want !== '' && baseTitle(p.title).includes(want);
}

// The corpus poem for one listed poem as {p, lines}, or null. A poem matches when its text
// begins with the listed first words, or when a poem of the same author and title holds them
// further on (after a preface) and gives its lines from there. Of several, the best source wins.
export function findAllInCorpus(entry, index) {
  const first = hanKey(entry.first);
  if (first === '') return [];
  const pool = [];
  if ([...first].length >= PREFIX) {
    pool.push(...(index.byPrefix.get([...first].slice(0, PREFIX).join('')) ?? []));
  } else {
    for (const [key, poems] of index.byPrefix) if (key.startsWith(first)) pool.push(...poems);
  }
  const hits = pool
    .filter((p) => hanKey(standardForms(p.lines.join(''))).startsWith(first) && authorFits(entry, p))
    .map((p) => ({ p, lines: p.lines }));

  const want = baseTitle(entry.title);
  for (const p of index.byAuthor.get(entry.author) ?? []) {
    if (want === '' || !baseTitle(p.title).includes(want)) continue;
    const at = p.lines.findIndex((l) => hanKey(standardForms(l)).startsWith(first));
    if (at > 0) hits.push({ p, lines: p.lines.slice(at) });
  }
  hits.sort((a, b) => rank(a.p.src) - rank(b.p.src) ||
    (a.p.author === entry.author ? 0 : 1) - (b.p.author === entry.author ? 0 : 1));
  return hits;
}

export function findInCorpus(entry, index) {
  return findAllInCorpus(entry, index)[0] ?? null;
}

// The differences of a poem's text against a second source, each either judged in the
// hand-kept file (its `differences`: [{ours, theirs, reason}]) or left for a reader.
export function compareWithSecond(entry, lines, from, hits, kept, index = null, reading = null) {
  const name = (p) => (p.src === 'second' ? `second: ${p.title}` : `${p.src}: ${p.author}《${p.title}》`);
  let second = hits.find((h) => name(h.p) !== from && (from === 'hand-kept' || h.p.src !== from.split(':')[0]));
  // Then the reading of a textbook or public page kept in data/second_readings.tsv.
  if (!second && reading) {
    second = { p: { src: 'second', author: reading.author, title: reading.source }, lines: reading.lines, part: reading.part };
  }
  // Failing that, the same poet's most alike poem: another edition whose first words differ
  // (别董大: 十里黄云), or the poem a second time in the same collection.
  if (!second && index) {
    const primary = hits[0]?.p;
    const near = closest(entry.author, lines,
      (index.byAuthor.get(entry.author) ?? []).filter((p) => p !== primary && name(p) !== from), 0.75);
    if (near) second = { p: near, lines: near.lines };
  }
  if (!second) return { with: null, hunks: [] };
  const ours = comparable(lines);
  const theirs = comparable(stripNotes(second.lines).map(cleanCorpusLine));
  const judged = kept?.differences ?? [];
  // An extract (节选) differs from the whole poem by the part left out, and a poem of a set
  // (绝句二首) from the set the other source holds as one by its other poems: not a difference.
  const larger = kept?.extract || theirs.length * 2 >= ours.length * 3;
  // A second reading that gives only part of the poem says nothing of the rest.
  const outside = (h) => (larger && h.ours === '' && (h.at === 0 || h.at === ours.length)) ||
    (second.part && h.theirs === '' && (h.at === 0 || h.at + [...h.ours].length === ours.length));
  const hunks = diffHunks(ours, theirs).filter((h) => !outside(h)).map((h) => {
    const j = judged.find((d) => d.ours === h.ours && d.theirs === h.theirs);
    return { ...h, where: hunkContext(ours, h), reason: j?.reason ?? null };
  });
  return { with: name(second.p), hunks };
}

// Tunes of 词 and 曲 that the curriculum holds; a title names its tune before "·" or "（".
const TUNES = new Set(('浣溪沙 长相思 渔歌子 忆江南 清平乐 西江月 卜算子 如梦令 相见欢 采桑子 渔家傲 水调歌头 丑奴儿 ' +
  '江城子 破阵子 满江红 南乡子 定风波 临江仙 太常引 武陵春 一剪梅 望江南 蝶恋花 青玉案 念奴娇 永遇乐 声声慢 ' +
  '虞美人 鹊桥仙 桂枝香 望海潮 扬州慢 雨霖铃 醉花阴 苏幕遮 菩萨蛮 水龙吟 摸鱼儿 八声甘州 鹧鸪天 六州歌头 ' +
  '踏莎行 贺新郎 暗香 沁园春').split(' '));
const SONGS = new Set(['天净沙', '山坡羊', '朝天子', '游园']);
const LYRIC_SOURCES = new Set(['songci', 'huajian', 'nantang']);

// 诗, 词 or 曲: from the hand-kept entry, else the tune in the title, else the collection.
export function formOf(entry, from, kept) {
  if (kept?.form) return kept.form;
  const tune = entry.title.split(/[·（(【]/u)[0];
  if (SONGS.has(tune) || from.startsWith('yuanqu')) return '曲';
  if (TUNES.has(tune) || LYRIC_SOURCES.has(from.split(':')[0])) return '词';
  return '诗';
}

// Builds the rows of TB112: {id, senwords, title, author, dynasty, lines}.
export function buildCurriculum({ entries, handKept, index, secondReadings = [], report = () => {},
  differences = () => {} }) {
  const rows = [];
  const missing = [];
  for (const e of entries) {
    let lines;
    let from;
    const kept = findHandKept(e, handKept);
    const hits = findAllInCorpus(e, index);
    if (kept?.lines) {
      lines = kept.lines.map((l) => l.trim()).filter((l) => l !== '');
      from = 'hand-kept';
    } else if (hits.length) {
      lines = stripNotes(hits[0].lines).map(cleanCorpusLine).filter((l) => l !== '');
      from = `${hits[0].p.src}: ${hits[0].p.author}《${hits[0].p.title}》`;
    }
    if (!lines) {
      missing.push(`${e.id} ${e.title}（${e.author}）`);
      continue;
    }
    const text = lines.join('\n');
    let sw = senWords(text, formOf(e, from, kept));
    if (e.senwords !== null) {
      const lens = clauseLengths(text);
      const share = lens.filter((n) => n === e.senwords).length / lens.length;
      if (share < 0.5) throw new Error(`${e.where}: ${e.title} is not a ${e.senwords}-character poem`);
      sw = e.senwords;
    }
    report(e, from, lines, sw);
    const reading = secondReadings.find((r) => r.title === e.title && r.author === e.author) ?? null;
    differences(e, from, compareWithSecond(e, lines, from, hits, kept, index, reading));
    rows.push({ id: e.id, senwords: sw, title: e.title, author: e.author, dynasty: e.dynasty, lines });
  }
  // A reading for a poem the list no longer holds (renamed or dropped) would check nothing.
  const stray = secondReadings.filter((r) => !entries.some((e) => e.title === r.title && e.author === r.author));
  if (stray.length) {
    throw new Error(`second readings of poems not in the list: ${stray.map((r) => `${r.where} ${r.title}`).join(', ')}`);
  }
  if (missing.length) {
    throw new Error(`no text for these listed poems (add them to data/hand_kept_poems.json):\n  ${missing.join('\n  ')}`);
  }
  return rows;
}

// The textbook's text of a corpus poem, or null when the poem is not one kept by hand.
// Other tables built from the corpora (the 其他诗词 database, 唐诗三百首) call this so that a
// poem students learn reads there as in the textbook:
//   textbookText({ title, author, lines })  (or { title, author, text } with the text in one string)
// It returns the kept lines (textbook forms and marks) or null. A poem is the kept one when the
// poet is the same and the texts are nearly alike, whatever the corpus calls it (琵琶引); an
// extract (节选) never stands in for the whole poem.
export const handKeptFile = new URL('../../data/hand_kept_poems.json', import.meta.url);
let keptByAuthor = null;

export function textbookText(poem, handKept = null) {
  if (handKept === null && keptByAuthor === null) {
    keptByAuthor = new Map();
    for (const p of readHandKept(handKeptFile)) {
      if (!p.lines || p.extract) continue;
      if (!keptByAuthor.has(p.author)) keptByAuthor.set(p.author, []);
      keptByAuthor.get(p.author).push(p);
    }
  }
  const pool = handKept
    ? handKept.filter((p) => p.lines && !p.extract && p.author === poem.author)
    : keptByAuthor.get(poem.author) ?? [];
  if (pool.length === 0) return null;
  const lines = poem.lines ?? String(poem.text ?? '').split(/\r?\n/);
  const hit = closest(poem.author, lines, pool, 0.8);
  return hit ? hit.lines.map((l) => l.trim()).filter((l) => l !== '') : null;
}
