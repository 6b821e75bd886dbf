#!/usr/bin/env node
// Writes the poems of the remote table TB100 (the rows of poems.sqlite: every collection,
// simplified, with FAME and READINGS) as PostgreSQL COPY text: TITLE, AUTHOR, DYNASTY, CONTENT,
// FAME, READINGS (\N where a poem has none), one poem a line.
//
//   node remote_tsv.mjs --cache-dir DIR --out FILE [--rows N] [--poetry-dir DIR] [--famous db21.json]
// Prints the number of rows written. --famous: as for poems_sqlite.mjs.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import path from 'node:path';
import { runAsCommand } from './command.mjs';
import { defaultPoetryDir } from './corpus.mjs';
import { prepareTb100, tb100Rows } from './corpus_db.mjs';

// COPY's text format: backslash, tab and line ends are written as escapes.
export function copyField(s) {
  return s.replace(/\\/g, '\\\\').replace(/\t/g, '\\t').replace(/\n/g, '\\n').replace(/\r/g, '\\r');
}

// Every n-th poem so that a sample still spans every collection; all of them without a limit.
export function sample(items, rows) {
  if (rows === null || rows >= items.length) return items;
  const out = [];
  for (let i = 0; i < rows; i++) out.push(items[Math.floor((i * items.length) / rows)]);
  return out;
}

export function remoteRows(poems) {
  return tb100Rows(poems).rows.map((r) => [r.title, r.author, r.dynasty, r.content]);
}

function main() {
  const opts = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const m = /^--([a-z-]+)$/.exec(argv[i]);
    if (!m || i + 1 >= argv.length) throw new Error(`bad argument: ${argv[i]}`);
    opts[m[1]] = argv[i + 1];
  }
  if (!opts['cache-dir'] || !opts.out) throw new Error('--cache-dir and --out are required');
  let rows = null;
  if (opts.rows !== undefined) {
    rows = Number(opts.rows);
    if (!Number.isInteger(rows) || rows < 1) throw new Error(`--rows must be a positive whole number, not "${opts.rows}"`);
  }
  const log = (m) => process.stderr.write(`remote-db: ${m}\n`);
  const famous = opts.famous && fs.existsSync(opts.famous) ? opts.famous : null;
  const prepared = prepareTb100({
    cacheDir: opts['cache-dir'],
    poetryDir: opts['poetry-dir'] ?? defaultPoetryDir,
    famousFile: famous,
    log,
  });
  const chosen = sample(prepared.rows, rows).map((r) => [r.title, r.author, r.dynasty, r.content, String(r.fame),
    r.readingsText ?? null]);
  fs.mkdirSync(path.dirname(path.resolve(opts.out)), { recursive: true });
  const tmp = `${opts.out}.${process.pid}.tmp`;
  const fd = fs.openSync(tmp, 'w', 0o600);
  try {
    const chunk = [];
    for (const r of chosen) {
      chunk.push(r.map((f) => (f === null ? '\\N' : copyField(f))).join('\t'));
      if (chunk.length === 10000) {
        fs.writeSync(fd, chunk.join('\n') + '\n');
        chunk.length = 0;
      }
    }
    if (chunk.length) fs.writeSync(fd, chunk.join('\n') + '\n');
  } finally {
    fs.closeSync(fd);
  }
  fs.renameSync(tmp, opts.out);
  process.stdout.write(`${chosen.length}\n`);
}

runAsCommand(import.meta.url, main, 'remote-db');
