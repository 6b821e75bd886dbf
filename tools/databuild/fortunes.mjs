// Reads a fortunes-zh poem file: records separated by "%" lines, each a title line in 《》, an
// author line "作者：..." and the poem's lines, with terminal colour codes around the headings.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';

const ESCAPE = /\x1b\[[0-9;]*[A-Za-z]/g;

export function parseFortunes(text) {
  const poems = [];
  for (const rec of text.replace(ESCAPE, '').replace(/\r/g, '').split(/^%$/m)) {
    const lines = rec.split('\n');
    while (lines.length && lines[0].trim() === '') lines.shift();
    while (lines.length && lines[lines.length - 1].trim() === '') lines.pop();
    if (lines.length === 0) continue;
    const head = /^(?:题目:)?\s*《(.*)》(.*)$/.exec(lines[0].trim());
    const by = /^作者[：:](.*)$/.exec((lines[1] ?? '').trim());
    if (!head || !by) throw new Error(`unexpected fortunes record: ${lines.slice(0, 2).join(' / ')}`);
    poems.push({
      title: (head[1] + head[2]).trim(),
      // song100 adds the poet's years: 柳开（９４６－９９９）
      author: by[1].replace(/（[^）]*）$/u, '').trim(),
      lines: lines.slice(2),
    });
  }
  return poems;
}

export function readFortunes(file) {
  return parseFortunes(fs.readFileSync(file, 'utf8'));
}
