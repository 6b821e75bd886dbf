// Small text rules shared by the data build: keys for matching poems, line clean-up and the
// poem's line length.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const HAN = /[\u3400-\u9fff\uf900-\ufaff\u{20000}-\u{2ffff}]/u;
// Marks that end a clause; the game cuts sentences at the same marks.
const CLAUSE_END = /[，。？！；：、,.?!;:\r\n]/u;

// The Chinese characters of a text only: what two versions of a poem are compared on.
export function hanKey(s) {
  let out = '';
  for (const ch of s) if (HAN.test(ch)) out += ch;
  return out;
}

// Variant forms of the old editions and the textbooks' standard simplified forms, from
// data/variant_forms.tsv (one pair a line; a pair may be a word: 彷佛 → 仿佛).
const here = path.dirname(fileURLToPath(import.meta.url));
export const variantFormsFile = path.resolve(here, '../../data/variant_forms.tsv');

export function readVariantForms(file = variantFormsFile) {
  const pairs = [];
  for (const line of fs.readFileSync(file, 'utf8').split(/\r?\n/)) {
    if (line.trim() === '' || line.startsWith('#')) continue;
    const [variant, standard] = line.split('\t').map((c) => (c ?? '').trim());
    if (variant === 'variant') continue;
    if (!variant || !standard) throw new Error(`${file}: bad line "${line}"`);
    pairs.push([variant, standard]);
  }
  return pairs;
}

const VARIANTS = readVariantForms();
const SINGLE = new Map(VARIANTS.filter(([v]) => [...v].length === 1));
const WORDS = VARIANTS.filter(([v]) => [...v].length > 1);

export function standardForms(s) {
  let out = '';
  for (const ch of s) out += SINGLE.get(ch) ?? ch;
  for (const [v, std] of WORDS) out = out.split(v).join(std);
  return out;
}

// The variant forms a text still holds (none after standardForms).
export function variantsIn(s) {
  return VARIANTS.filter(([v]) => s.includes(v)).map(([v]) => v);
}

// Editors' notes in the corpora, "(腾 一作：螣)", are not part of the poem; some collections
// drop the mark at the end of a line, which must still end a clause.
export function tidyCorpusLine(line) {
  let s = line.replace(/[(（][^()（）]*[)）]/gu, '').replace(/\s+/gu, '').trim();
  if (s !== '' && HAN.test([...s].pop())) s += '。';
  return s;
}

// Editors' notes may run over a line break: "(猿" / "一作：鸣)". They go before the lines are
// tidied one by one.
export function stripNotes(lines) {
  return lines.join('\n').replace(/[(（][^()（）]*[)）]/gu, '').split('\n');
}

const ASCII_MARKS = new Map([[',', '，'], ['.', '。'], ['?', '？'], ['!', '！'], [';', '；'], [':', '：']]);

// A corpus line as the curriculum table keeps it.
export function cleanCorpusLine(line) {
  return tidyCorpusLine(standardForms(line)).replace(/[,.?!;:]/g, (m) => ASCII_MARKS.get(m));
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

// The forms of verse whose lines are set by the tune, not by a count: a 词 or a 曲 is never a
// five- or seven-character poem, even when all its lines happen to have that length (浣溪沙).
export const SET_TO_TUNE = new Set(['词', '曲']);

// 5 or 7 when every clause has that many characters, else 0. A clause that reaches the count
// only through 兮 belongs to the 楚辞 measure, not to the 七言 one (国殇).
export function senWords(text, form = '诗') {
  if (SET_TO_TUNE.has(form)) return 0;
  const lens = [];
  for (const part of text.split(CLAUSE_END)) {
    const han = [...hanKey(part)];
    if (han.length > 0) lens.push(han.includes('兮') ? han.length - 1 : han.length);
  }
  if (lens.length === 0) return 0;
  if (lens.every((n) => n === 5)) return 5;
  if (lens.every((n) => n === 7)) return 7;
  return 0;
}

// Titles compare without brackets, marks and spaces; "（其二）" style part numbers are cut off.
export function baseTitle(title) {
  return hanKey(title.replace(/[（(][^）)]*[）)]/gu, '').replace(/[·・].*$/u, ''));
}
