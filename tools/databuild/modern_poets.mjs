// The poets of the late 清 and after, from data/modern_poets.tsv: their poems are kept only when
// the poet died by 1975 (later poems may not be free to ship), and they are dated 近现代.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const LAST_DEATH_YEAR = 1975;
export const MODERN_DYNASTY = '近现代';
const here = path.dirname(fileURLToPath(import.meta.url));
export const modernPoetsFile = path.resolve(here, '../../data/modern_poets.tsv');

// name → year of death (null when unknown).
export function readModernPoets(file = modernPoetsFile) {
  const out = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split(/\r?\n/)) {
    if (!line.trim() || line.startsWith('#') || line.startsWith('name\t')) continue;
    const [name, , died] = line.split('\t');
    if (!name) throw new Error(`${file}: bad line "${line}"`);
    out.set(name.trim(), /^\d{3,4}$/.test((died ?? '').trim()) ? Number(died) : null);
  }
  return out;
}

// Poems of the modern collection are kept when their poet is listed and died by 1975; poems of 明
// and 清 by a listed poet likewise, dated 近现代. Returns the number left out; changes `poems`.
export function keepFreePoems(poems, modern = readModernPoets(), { modernSrc = 'modern', lateSrc = 'mingqing' } = {}) {
  let w = 0;
  let left = 0;
  for (const p of poems) {
    if (p.src === modernSrc || p.src === lateSrc && modern.has(p.author)) {
      const died = modern.get(p.author);
      if (died === undefined || died === null || died > LAST_DEATH_YEAR) {
        left++;
        continue;
      }
      p.dynasty = MODERN_DYNASTY;
    }
    poems[w++] = p;
  }
  poems.length = w;
  return left;
}
