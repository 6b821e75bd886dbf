// Poets' birth years where the corpus' author lists give them: "林逋（九六八～一○二八）" in the
// 全宋诗 list, "(1037-1101)" in the 宋词 list. Used to tell which of two poets of one dynasty
// wrote a line first.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const DIGITS = new Map([...'〇一二三四五六七八九'].map((d, i) => [d, i]));
DIGITS.set('○', 0);
DIGITS.set('零', 0);

// The first year of a "(birth–death)" pair in a description, or null.
export function birthYear(desc) {
  const m = /[（(]\s*([〇○零一二三四五六七八九]{3,4}|\d{3,4})\s*[～~－\-—–]/u.exec(desc ?? '');
  if (!m) return null;
  const y = /^\d+$/.test(m[1]) ? Number(m[1]) : Number([...m[1]].map((c) => DIGITS.get(c)).join(''));
  return y >= 100 && y <= 1911 ? y : null;
}

// name (simplified) → birth year, from the author lists of the package that have dates.
export function loadBirthYears(poetryDir) {
  const lists = [
    path.join(poetryDir, 'quantangshi', 'authors.tang.json'),
    path.join(poetryDir, 'quantangshi', 'authors.song.json'),
    path.join(poetryDir, 'songci', 'author.song.json'),
  ].filter((f) => fs.existsSync(f));
  const entries = [];
  for (const f of lists) {
    for (const a of JSON.parse(fs.readFileSync(f, 'utf8'))) {
      const y = birthYear(a.desc ?? a.description ?? '');
      const name = String(a.name ?? '').replace(/[\t\n\r]/g, '').trim();
      if (y !== null && name) entries.push([name, y]);
    }
  }
  const out = new Map();
  if (entries.length === 0) return out;
  const names = execFileSync('opencc', ['-c', 't2s.json'], { input: entries.map((e) => e[0]).join('\n') + '\n',
    encoding: 'utf8' }).split('\n');
  entries.forEach(([, y], i) => {
    const n = names[i];
    // Lists that differ by a year or two speak of one poet; a name two poets share tells nothing.
    const had = out.get(n);
    if (had === undefined) out.set(n, y);
    else if (had !== null) out.set(n, Math.abs(had - y) <= 10 ? Math.min(had, y) : null);
  });
  for (const [n, y] of out) if (y === null) out.delete(n);
  return out;
}
