#!/usr/bin/env node
// Makes data/poetry-snowtraces/ from a git copy of the public repository snowtraces/poetry-source:
// the poems of 明 and 清 (诗, 词, 曲) and the 词 of 冯延巳 (五代), each file one poem a line as
// JSON {title, author, content}, xz-compressed, and a few 宋 词 that the other collections lack.
// Run by hand when the copy is renewed; the data build reads only the files it writes.
//   node import_snowtraces.mjs GIT_DIR OUT_DIR [NAME...]   (NAME: only those output files)
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { runAsCommand } from './command.mjs';

// Output file → folders of the repository (under source/) and the poets kept (all when null), or
// for picked poems [poet, the words the poem begins with].
export const SNOWTRACES_FILES = [
  ['shi-ming', '诗/明', null],
  ['ci-ming', '词/明', null],
  ['qu-ming', '曲/明', null],
  ['shi-qing', '诗/清', null],
  ['ci-qing', '词/清', null],
  ['qu-qing', '曲/清', null],
  ['ci-wudai-fengyansi', '词/五代十国', new Set(['冯延巳'])],
  // 宋词三百首 poems and a famous 蝶恋花 that chinese-poetry's 全宋词 lacks.
  ['ci-song-picked', '词/宋', [['欧阳修', '庭院深深深几许'], ['贺铸', '烟络横林'], ['姜夔', '双桨莼波'],
    ['史达祖', '柳锁莺魂'], ['吴文英', '盘丝系腕']]],
];

function kept(p, poets) {
  if (!poets) return true;
  if (poets instanceof Set) return poets.has(p.authorName);
  const text = (p.content ?? []).join('');
  return poets.some(([poet, start]) => p.authorName === poet && text.startsWith(start));
}

const git = (gitDir, ...args) =>
  execFileSync('git', ['-C', gitDir, '-c', 'core.quotepath=off', ...args], { encoding: 'utf8', maxBuffer: 1 << 30 });

function main() {
  const [gitDir, outDir, ...names] = process.argv.slice(2);
  if (!gitDir || !outDir) throw new Error('usage: import_snowtraces.mjs GIT_DIR OUT_DIR');
  fs.mkdirSync(outDir, { recursive: true });
  const commit = git(gitDir, 'rev-parse', 'HEAD').trim();
  for (const [name, folder, poets] of SNOWTRACES_FILES) {
    if (names.length && !names.includes(name)) continue;
    // The *.base.json files hold the poems without commentary; sorted, so the output is stable.
    const files = git(gitDir, 'ls-tree', '--name-only', 'HEAD', `source/${folder}/`)
      .split('\n').filter((f) => f.endsWith('.base.json')).sort();
    const out = [];
    for (const f of files) {
      for (const p of JSON.parse(git(gitDir, 'show', `HEAD:${f}`))) {
        if (!kept(p, poets)) continue;
        const content = (p.content ?? []).map((l) => String(l));
        out.push(JSON.stringify({ title: p.title ?? '', author: p.authorName ?? '', content }));
      }
    }
    const file = path.join(outDir, `${name}.jsonl.xz`);
    fs.writeFileSync(file, execFileSync('xz', ['-9e', '-T1', '-c'], { input: out.join('\n') + '\n', maxBuffer: 1 << 30 }));
    process.stderr.write(`${name}: ${out.length} poems from ${files.length} files (${commit})\n`);
  }
}

runAsCommand(import.meta.url, main);
