// Other readings of a row's sentences: the words another edition, an anthology or a textbook
// prints in place of the row's own. A reading keeps its sentence's length and differs from it in
// one or two places; the game accepts it as that sentence. Written into TB100's READINGS column
// as "sentence<TAB>reading" entries, one a line.
// SPDX-License-Identifier: GPL-3.0-or-later
import { nonGbkChars } from './gbk.mjs';
import { gameSentences } from './text_clean.mjs';

export const MAX_DIFFERENCES = 2;

// The number of places two sentences of one length differ in, or Infinity.
export function differences(a, b) {
  const x = [...a];
  const y = [...b];
  if (x.length !== y.length) return Infinity;
  let n = 0;
  for (let i = 0; i < x.length; i++) if (x[i] !== y[i]) n++;
  return n;
}

const HAN_ONLY = /^\p{Script=Han}+$/u;

// Whether `reading` may stand for `sentence` of a row whose sentences are `own`.
export function isReading(sentence, reading, own) {
  const d = differences(sentence, reading);
  return d >= 1 && d <= MAX_DIFFERENCES && HAN_ONLY.test(reading) && nonGbkChars(reading).length === 0 &&
    own.has(sentence) && !own.has(reading);
}

// Adds a reading to the row (row.readings: sentence → Map reading → source). Returns true when it
// is new and may stand.
export function addReading(row, sentence, reading, source) {
  row.ownSentences ??= new Set(gameSentences(row.content));
  if (!isReading(sentence, reading, row.ownSentences)) return false;
  row.readings ??= new Map();
  let m = row.readings.get(sentence);
  if (!m) row.readings.set(sentence, (m = new Map()));
  if (m.has(reading)) return false;
  m.set(reading, source);
  return true;
}

// The clauses of a text as the game cuts it, every clause kept (those of other lengths too), so
// that two texts of one poem line up clause by clause.
function allClauses(text) {
  return text.split(/[\t\n\r !,.:;?、。·…“”！（），：；？]+/u).map((c) => c.replace(/[^\p{Script=Han}]/gu, ''))
    .filter((c) => c !== '');
}

// Pairs [sentence of main, sentence of other] where two texts of one poem hold the same number of
// clauses and differ in a clause in at most two places.
export function alignedReadings(mainText, otherText) {
  const a = allClauses(mainText);
  const b = allClauses(otherText);
  if (a.length !== b.length) return [];
  const out = [];
  for (let i = 0; i < a.length; i++) {
    const n = [...a[i]].length;
    if ((n === 5 || n === 7) && a[i] !== b[i] && differences(a[i], b[i]) <= MAX_DIFFERENCES) out.push([a[i], b[i]]);
  }
  return out;
}

// For a sentence the row lacks, the row's sentence it is a reading of: the closest (fewest
// differences, then nearest in place), or null.
export function closestSentence(own, wanted, wantedAt = 0) {
  let best = null;
  let bestD = MAX_DIFFERENCES + 1;
  let bestGap = Infinity;
  own.forEach((s, at) => {
    const d = differences(s, wanted);
    const gap = Math.abs(at - wantedAt);
    if (d >= 1 && (d < bestD || d === bestD && gap < bestGap)) {
      best = s;
      bestD = d;
      bestGap = gap;
    }
  });
  return best;
}

// The READINGS value of a row: its entries in the order of its sentences, then of the readings;
// null when it has none.
export function readingsValue(row) {
  if (!row.readings || row.readings.size === 0) return null;
  const own = gameSentences(row.content);
  const lines = [];
  for (const s of [...new Set(own)]) {
    const m = row.readings.get(s);
    if (!m) continue;
    for (const r of [...m.keys()].sort()) lines.push(`${s}\t${r}`);
  }
  return lines.length ? lines.join('\n') : null;
}

// Parses a READINGS value back to [sentence, reading] pairs (for checks and tests).
export function parseReadings(value) {
  if (value === null || value === undefined || value === '') return [];
  return value.split('\n').map((l) => l.split('\t'));
}
