// Where TB100's readings come from: other editions and copies of a poem, the texts the corpus
// had before the textbook's or a mending replaced them, and hand-kept tables of readings quoted
// in print. Each adds to row.readings (readings.mjs) and returns how many it added.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import { textbookAuthor } from './authors.mjs';
import { addReading, alignedReadings } from './readings.mjs';
import { gameSentences } from './text_clean.mjs';
import { baseTitle, hanKey } from './text_rules.mjs';

// Two texts are one poem when at least half the clauses of the shorter are in the other.
export function samePoem(a, b) {
  const x = new Set(gameSentences(a));
  const y = new Set(gameSentences(b));
  if (x.size === 0 || y.size === 0) return false;
  const common = [...x].filter((s) => y.has(s)).length;
  return common * 2 >= Math.min(x.size, y.size);
}

// The readings of `other` (a text of the same poem) for the row.
export function addAlignedReadings(row, other, source) {
  let n = 0;
  if (!samePoem(row.content, other)) return 0;
  for (const [s, r] of alignedReadings(row.content, other)) if (addReading(row, s, r, source)) n++;
  return n;
}

const poemKey = (author, title) => `${author}\t${hanKey(baseTitle(title))}`;

// Another edition's poems ({author, title, content}, in the rows' forms) give readings to the rows
// of the same poet and title.
export function addEditionReadings(rows, poems, source, srcs = null) {
  const index = new Map();
  for (const r of rows) {
    if (srcs && !srcs.includes(r.src)) continue;
    const k = poemKey(r.author, r.title);
    const list = index.get(k);
    if (list) list.push(r);
    else index.set(k, [r]);
  }
  let n = 0;
  for (const p of poems) for (const r of index.get(poemKey(p.author, p.title)) ?? []) n += addAlignedReadings(r, p.content, source);
  return n;
}

// Copies of one poem in different collections (same poet and title) give each other readings.
export function addCopyReadings(rows, source = 'copies') {
  const groups = new Map();
  for (const r of rows) {
    const k = poemKey(r.author, r.title);
    const list = groups.get(k);
    if (list) list.push(r);
    else groups.set(k, [r]);
  }
  let n = 0;
  for (const list of groups.values()) {
    if (list.length < 2 || list.length > 40) continue;
    for (const a of list) for (const b of list) if (a !== b && a.src !== b.src) n += addAlignedReadings(a, b.content, source);
  }
  return n;
}

// A hand-kept table: author, title, the row's words, the reading's words, reason (after a header
// line and # comments). Entries whose reason calls the other words a slip of the pen (误字,
// 错字) give no reading.
export function readReadingTable(file) {
  const out = [];
  for (const line of fs.readFileSync(file, 'utf8').split(/\r?\n/)) {
    if (!line.trim() || line.startsWith('#')) continue;
    const f = line.split('\t');
    if (f.length < 5 || f.slice(0, 5).some((x) => !x.trim())) throw new Error(`${file}: bad line "${line}"`);
    if (f[0] === 'author') continue;
    out.push({ author: f[0], title: f[1], main: f[2], reading: f[3], reason: f[4] });
  }
  return out;
}

export const isSlip = (reason) => /误字|错字|形近误|讹/u.test(reason);

// Readings from table entries: every sentence of the poet's rows of that title holding the row's
// words reads also with the reading's words. Throws when an entry finds no sentence (a table
// must not rot silently) unless `lenient`.
export function addTableReadings(rows, entries, source, { lenient = false } = {}) {
  const byAuthor = new Map();
  for (const r of rows) {
    const list = byAuthor.get(r.author);
    if (list) list.push(r);
    else byAuthor.set(r.author, [r]);
  }
  let n = 0;
  const unused = [];
  for (const e of entries) {
    if (isSlip(e.reason)) continue;
    let found = false;
    for (const r of byAuthor.get(textbookAuthor(e.author)) ?? []) {
      if (!r.title.includes(e.title) && !e.title.includes(baseTitle(r.title))) continue;
      for (const s of new Set(gameSentences(r.content))) {
        if (!s.includes(e.main)) continue;
        found = true;
        if (addReading(r, s, s.replace(e.main, e.reading), source)) n++;
      }
    }
    if (!found) unused.push(`${e.author}《${e.title}》${e.main}`);
  }
  if (unused.length && !lenient) throw new Error(`${source}: no sentence holds ${unused.join('、')}`);
  return n;
}
