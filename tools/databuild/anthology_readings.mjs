// The anthologies players learned (千家诗, 唐诗三百首, 宋词三百首) read in TB100 as they print them:
// each anthology poem finds the row of its poet that holds most of its sentences, and every
// sentence of the anthology that row words otherwise becomes a reading of the row's sentence.
// A poem no row holds, or holds too differently, is added as a row of its own in the
// anthology's text.
// SPDX-License-Identifier: GPL-3.0-or-later
import { anonymousAuthor } from './authors.mjs';
import { addReading, closestSentence } from './readings.mjs';
import { gameSentences } from './text_clean.mjs';

// poems: {anthology, title, author, dynasty, content} in the rows' forms. Returns {added, readings,
// perPoem}: the rows added (also pushed onto rows), the number of readings added, and for each
// poem {poem, row, readings: [[sentence, reading]], added}.
export function readAnthologies(rows, poems) {
  const bySentence = new Map();
  rows.forEach((r, i) => {
    for (const s of new Set(gameSentences(r.content))) {
      const list = bySentence.get(s);
      if (list) list.push(i);
      else bySentence.set(s, [i]);
    }
  });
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
