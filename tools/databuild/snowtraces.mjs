// The poems of 明 and 清 (诗, 词, 曲), the 词 of 冯延巳 and a few 宋 词, kept in data/poetry-snowtraces/ (taken
// from the public repository snowtraces/poetry-source; see the SOURCE file there and
// import_snowtraces.mjs). The texts are simplified already: OpenCC would only turn good
// characters into rarer forms (乾坤 → 干坤), so they go to the cleaning as they are.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const snowtracesDir = path.resolve(here, '../../data/poetry-snowtraces');

// File → the collection key of its rows and their dynasty. 冯延巳's 阳春集 belongs with the
// older poems; 明 and 清 are written after them.
export const SNOWTRACES_FILES = [
  ['ci-wudai-fengyansi', 'fengyansi', '五代'],
  ['ci-song-picked', 'songpicked', '宋'],
  ['shi-ming', 'mingqing', '明'],
  ['ci-ming', 'mingqing', '明'],
  ['qu-ming', 'mingqing', '明'],
  ['shi-qing', 'mingqing', '清'],
  ['ci-qing', 'mingqing', '清'],
  ['qu-qing', 'mingqing', '清'],
];

// One poem a line, JSON {title, author, content}, as a list of {src, dynasty, author, title, lines}.
export function parseSnowtraces(text, src, dynasty) {
  const out = [];
  for (const line of text.split('\n')) {
    if (!line.trim()) continue;
    const p = JSON.parse(line);
    const lines = (p.content ?? []).map((l) => String(l).replace(/[\t\r\n\x01]/g, '').trim()).filter((l) => l !== '');
    if (lines.length) out.push({ src, dynasty, author: String(p.author ?? '').trim(), title: String(p.title ?? '').trim(), lines });
  }
  return out;
}

export function loadSnowtraces({ dir = snowtracesDir, only = null } = {}) {
  const out = [];
  for (const [name, src, dynasty] of SNOWTRACES_FILES) {
    if (only && !only.includes(src)) continue;
    const file = path.join(dir, `${name}.jsonl.xz`);
    if (!fs.existsSync(file)) continue;
    for (const p of parseSnowtraces(execFileSync('xz', ['-dc', file], { encoding: 'utf8', maxBuffer: 1 << 30 }), src, dynasty)) out.push(p);
  }
  return out;
}
