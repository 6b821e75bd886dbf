#!/usr/bin/env node
// Writes poems.sqlite, the embedded database of 其他诗词: table TB100 (TITLE, AUTHOR, DYNASTY,
// CONTENT, FAME, READINGS) with every poem of the corpora, made by the sqlite3 command. READINGS
// is NULL or "sentence<TAB>reading" entries separated by LF (readings.mjs).
//
//   node poems_sqlite.mjs --cache-dir DIR --out poems.sqlite [--famous db21.json]
//                         [--poetry-dir DIR] [--report FILE]
// --famous names the description of db21.mdb: its poems (curriculum, 唐诗三百首) get at least
// the fame of the top tenth wherever they appear in TB100.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { runAsCommand } from './command.mjs';
import { defaultPoetryDir } from './corpus.mjs';
import { prepareTb100 } from './corpus_db.mjs';

function parseArgs(argv) {
  const opts = {};
  for (let i = 0; i < argv.length; i++) {
    const m = /^--([a-z-]+)$/.exec(argv[i]);
    if (!m || i + 1 >= argv.length) throw new Error(`bad argument: ${argv[i]}`);
    opts[m[1]] = argv[++i];
  }
  for (const need of ['cache-dir', 'out']) if (!opts[need]) throw new Error(`--${need} is required`);
  opts['poetry-dir'] ??= defaultPoetryDir;
  return opts;
}

const sqlText = (s) => `'${s.replace(/'/g, "''")}'`;
// The sqlite3 command drops a CR at the end of each line it reads: line ends travel as LF
// and become CR LF inside the database. No text of a row holds an LF of its own.
const sqlLines = (s) => `replace(${sqlText(s.replace(/\r\n/g, '\n'))},char(10),char(13,10))`;

export function sqlScript(rows) {
  for (const r of rows) {
    if (/[\r\n]/.test(r.title + r.author + r.dynasty) || /\r(?!\n)|(?<!\r)\n/.test(r.content) || /\r/.test(r.readingsText ?? '')) {
      throw new Error(`${r.title} (${r.author}): a line break other than CR LF between lines`);
    }
  }
  const out = [
    'PRAGMA journal_mode=OFF;',
    'PRAGMA synchronous=OFF;',
    'BEGIN;',
    'CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME INTEGER NOT NULL DEFAULT 0, READINGS TEXT);',
  ];
  for (let i = 0; i < rows.length; i += 500) {
    const values = rows
      .slice(i, i + 500)
      .map((r) => `(${sqlText(r.title)},${sqlText(r.author)},${sqlText(r.dynasty)},${sqlLines(r.content)},${r.fame | 0})`);
    out.push(`INSERT INTO TB100 (TITLE, AUTHOR, DYNASTY, CONTENT, FAME) VALUES ${values.join(',\n')};`);
  }
  // Few rows have readings: they are set by row number, the rows staying in their order.
  rows.forEach((r, i) => {
    if (r.readingsText) out.push(`UPDATE TB100 SET READINGS = ${sqlText(r.readingsText)} WHERE rowid = ${i + 1};`);
  });
  out.push('COMMIT;', 'VACUUM;', '');
  return out.join('\n');
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  const log = (m) => process.stderr.write(`databuild: ${m}\n`);
  const { rows, counts, dropped, report: notes } = prepareTb100({
    cacheDir: opts['cache-dir'],
    poetryDir: opts['poetry-dir'],
    famousFile: opts.famous,
    log,
  });
  const out = path.resolve(opts.out);
  fs.mkdirSync(path.dirname(out), { recursive: true });
  const tmp = `${out}.${process.pid}.tmp`;
  const sql = `${tmp}.sql`;
  try {
    fs.rmSync(tmp, { force: true });
    fs.writeFileSync(sql, sqlScript(rows));
    execFileSync('sqlite3', ['-bail', tmp, `.read ${sql}`], { stdio: ['ignore', 'ignore', 'inherit'] });
    fs.chmodSync(tmp, 0o644);
    fs.renameSync(tmp, out);
  } finally {
    fs.rmSync(sql, { force: true });
    fs.rmSync(tmp, { force: true });
  }
  const report = Object.entries(counts).map(([k, n]) => `${k}\t${n}\t${dropped[k] ?? 0}`);
  if (opts.report) fs.writeFileSync(opts.report, `collection\trows\tleft out (no code page 936 form)\n${report.join('\n')}\n`);
  if (opts['build-report']) fs.writeFileSync(opts['build-report'], `${notes.join('\n')}\n`);
  log(`poems.sqlite: ${rows.length} poems`);
}

runAsCommand(import.meta.url, main);
