// The anthologies players learned (千家诗, 唐诗三百首, 宋词三百首) read in TB100 as they print them:
// each anthology poem finds the row of its poet that holds most of its sentences, and every
// sentence of the anthology that row words otherwise becomes a reading of the row's sentence.
// A poem no row holds, or holds too differently, is added as a row of its own in the
// anthology's text.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { anonymousAuthor } from './authors.mjs';
import { addReading, closestSentence } from './readings.mjs';
import { gameSentences } from './text_clean.mjs';

// Each game sentence of the items' texts → the indexes of the items that hold it, in order.
function indexBySentence(items) {
  const bySentence = new Map();
  items.forEach((item, i) => {
    for (const s of new Set(gameSentences(item.content))) {
      const list = bySentence.get(s);
      if (list) list.push(i);
      else bySentence.set(s, [i]);
    }
  });
  return bySentence;
}

// poems: {anthology, title, author, dynasty, content} in the rows' forms. Returns {added, readings,
// perPoem}: the rows added (also pushed onto rows), the number of readings added, and for each
// poem {poem, row, readings: [[sentence, reading]], added}.
export function readAnthologies(rows, poems) {
  const bySentence = indexBySentence(rows);
  const added = [];
  const perPoem = [];
  let readings = 0;
  for (const p of poems) {
    const wanted = gameSentences(p.content);
    if (wanted.length === 0) continue;
    const hits = new Map();
    for (const s of new Set(wanted)) {
      for (const i of bySentence.get(s) ?? []) {
        const r = rows[i];
        if (r.author === p.author || anonymousAuthor(p.author) && anonymousAuthor(r.author)) hits.set(i, (hits.get(i) ?? 0) + 1);
      }
    }
    let best = -1;
    for (const [i, n] of hits) if (best < 0 || n > hits.get(best) || n === hits.get(best) && i < best) best = i;
    const found = [];
    let missing = best < 0 ? wanted.length : 0;
    if (best >= 0) {
      const row = rows[best];
      const own = gameSentences(row.content);
      const ownSet = new Set(own);
      wanted.forEach((s, at) => {
        if (ownSet.has(s) || row.readings?.get(closestSentence(own, s, at) ?? '')?.has(s)) return;
        const c = closestSentence(own, s, at);
        if (c !== null && addReading(row, c, s, p.anthology)) {
          found.push([c, s]);
          readings++;
        } else if (!(c !== null && row.readings?.get(c)?.has(s))) missing++;
      });
    }
    let row = null;
    if (missing > 0) {
      row = { src: 'anthology', title: p.title, author: p.author, dynasty: p.dynasty, content: p.content, anthology: p.anthology };
      added.push(row);
    }
    perPoem.push({ poem: p, row: best >= 0 ? rows[best] : null, readings: found, added: row !== null });
  }
  for (const r of added) rows.push(r);
  return { added, readings, perPoem };
}

export const ANTHOLOGIES = ['千家诗', '唐诗三百首', '宋词三百首'];
export const anthologyPoetsFile = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../data/anthology_poets.tsv');

// data/anthology_poets.tsv: poems an anthology prints under another poet than the textbooks.
export function readAnthologyPoets(file = anthologyPoetsFile) {
  const out = [];
  for (const line of fs.readFileSync(file, 'utf8').split(/\r?\n/)) {
    if (!line.trim() || line.startsWith('#') || line.startsWith('anthology\t')) continue;
    const [anthology, title, printed, poet, reason] = line.split('\t');
    if (!anthology || !title || !printed || !poet || !reason) throw new Error(`${file}: bad line "${line}"`);
    out.push({ anthology, title, printed, poet });
  }
  return out;
}

// The anthology poems ({src: anthology name, title, author, dynasty, content}, in the rows' forms)
// under their poets: chinese-poetry's 唐诗三百首 gives some poems the name of another copy in
// 全唐诗 (登鹳雀楼 as 朱斌's 登楼), so a poem of it that is one of TBZ300 ({author, content}) takes
// that table's poet; data/anthology_poets.tsv mends the others.
export function anthologyPoems(texts, tbz300 = [], corrections = readAnthologyPoets()) {
  const bySentence = indexBySentence(tbz300);
  const out = [];
  for (const p of texts) {
    if (!ANTHOLOGIES.includes(p.src)) continue;
    let author = p.author;
    const own = [...new Set(gameSentences(p.content))];
    if (p.src === '唐诗三百首' && own.length) {
      const hits = new Map();
      for (const s of own) for (const i of bySentence.get(s) ?? []) hits.set(i, (hits.get(i) ?? 0) + 1);
      let best = -1;
      for (const [i, n] of hits) if (best < 0 || n > hits.get(best)) best = i;
      if (best >= 0 && hits.get(best) * 2 >= own.length) author = tbz300[best].author;
    }
    const fix = corrections.find((c) => c.anthology === p.src && (c.title === '*' || p.title.startsWith(c.title)) &&
      c.printed === author);
    if (fix) author = fix.poet;
    out.push({ anthology: p.src, title: p.title, author, dynasty: p.dynasty, content: p.content });
  }
  return out;
}

// sentence → the poets the anthologies print it under (a poem two poets are credited with is
// printed under both by chinese-poetry's 宋词三百首).
export function anthologyPoets(poems) {
  const out = new Map();
  for (const p of poems) {
    for (const s of gameSentences(p.content)) {
      const set = out.get(s);
      if (set) set.add(p.author);
      else out.set(s, new Set([p.author]));
    }
  }
  return out;
}
