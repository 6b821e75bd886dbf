#!/usr/bin/env node
// Writes the description of db21.mdb (tables TBZ300 and TB112) that mdbmake turns into the
// database file, and the database password from the shipped settings file.
//
//   node build_db.mjs --source-dir DIR --cache-dir DIR --out db21.json --password-out FILE
//                     [--fortunes-dir DIR] [--poetry-dir DIR] [--report FILE]
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import path from 'node:path';
import { loadCheckEditions } from './check_editions.mjs';
import { runAsCommand } from './command.mjs';
import { loadCorpus, defaultPoetryDir } from './corpus.mjs';
import { addFameColumn, computeFame, loadRanks } from './fame.mjs';
import { readFortunes } from './fortunes.mjs';
import { buildCurriculum, indexCorpus, readCurriculum, readHandKept, readSecondReadings, textbookText } from './curriculum.mjs';
import { nonGbkChars, toGbkForm } from './gbk.mjs';
import { readIniValue } from './ini.mjs';
import { buildTang300, fixAuthor, fixTitle, poetNames, readTang300Edition, readTang300Readings } from './tang300.mjs';

const TANG300_COUNT = 313;
const CRLF = '\r\n';

function parseArgs(argv) {
  const opts = {};
  for (let i = 0; i < argv.length; i++) {
    const m = /^--([a-z0-9-]+)$/.exec(argv[i]);
    if (!m || i + 1 >= argv.length) throw new Error(`bad argument: ${argv[i]}`);
    opts[m[1]] = argv[++i];
  }
  for (const need of ['source-dir', 'cache-dir', 'out', 'password-out']) {
    if (!opts[need]) throw new Error(`--${need} is required`);
  }
  opts['fortunes-dir'] ??= '/usr/share/games/fortunes';
  opts['poetry-dir'] ??= defaultPoetryDir;
  return opts;
}

// Every text goes into code page 936; a character without a form there stops the build.
function gbkText(s, what) {
  const t = toGbkForm(s);
  const bad = nonGbkChars(t);
  if (bad.length) {
    throw new Error(`${what}: characters without a code page 936 form: ${[...new Set(bad)].join(' ')}`);
  }
  return t;
}

const textColumns = [
  { name: 'TITLE', type: 'text', size: 255 },
  { name: 'AUTHOR', type: 'text', size: 255 },
  { name: 'DYNASTY', type: 'text', size: 255 },
  { name: 'CONTENT', type: 'memo' },
];

export function tang300Table(poems) {
  if (poems.length !== TANG300_COUNT) {
    throw new Error(`tang300 holds ${poems.length} poems, expected ${TANG300_COUNT}`);
  }
  const rows = poems.map((p, i) => {
    const what = `唐诗三百首 ${i + 1} 《${p.title}》`;
    return [i + 1, gbkText(p.title, what), gbkText(p.author, what), '唐', gbkText(p.lines.join(CRLF), what)];
  });
  return { name: 'TBZ300', columns: [{ name: 'ID', type: 'long' }, ...textColumns], rows };
}

export function curriculumTable(rows) {
  return {
    name: 'TB112',
    columns: [{ name: 'ID', type: 'long' }, { name: 'SENWORDS', type: 'long' }, ...textColumns],
    rows: rows.map((r) => {
      const what = `课本诗词 ${r.id} 《${r.title}》（${r.author}）`;
      return [r.id, r.senwords, gbkText(r.title, what), gbkText(r.author, what), gbkText(r.dynasty, what),
        gbkText(r.lines.join(CRLF), what)];
    }),
  };
}

function writeFileAtomic(file, text, mode) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const tmp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(tmp, text, { mode });
  fs.chmodSync(tmp, mode);
  fs.renameSync(tmp, file);
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  const src = opts['source-dir'];
  const log = (m) => process.stderr.write(`databuild: ${m}\n`);

  const listed = readFortunes(path.join(opts['fortunes-dir'], 'tang300'));
  const entries = readCurriculum(path.join(src, 'data', 'curriculum.tsv'));
  // Only the listed poets' poems (and anonymous ones) can match; reading just those is fast.
  const authors = [...new Set([...entries.map((e) => e.author),
    ...listed.flatMap((p) => poetNames(fixAuthor(fixTitle(p.title), p.author)))])].sort();
  const wanted = new Set(authors);
  const corpus = loadCorpus({
    cacheDir: opts['cache-dir'],
    poetryDir: opts['poetry-dir'],
    keep: (p) => wanted.has(p.author) || p.author === '' || p.src === 'qianjia',
    keepKey: `authors:${authors.join(',')}`,
    log,
  });
  const tangReport = [];
  const tang300 = buildTang300({
    listed,
    edition: readTang300Edition(opts['poetry-dir'], opts['cache-dir']),
    tang: corpus.filter((p) => p.src === 'tang'),
    readings: readTang300Readings(path.join(src, 'data', 'tang300_readings.tsv')),
    report: (line) => tangReport.push(line),
  });
  // A poem students learn reads here as in their textbook.
  const handKept = readHandKept(path.join(src, 'data', 'hand_kept_poems.json'));
  for (const row of tang300) {
    const kept = textbookText(row, handKept);
    if (kept) {
      row.lines = kept;
      row.from = 'hand-kept';
    }
  }
  for (const name of ['tang300', 'song100']) {
    const dynasty = name === 'tang300' ? '唐' : '宋';
    for (const p of readFortunes(path.join(opts['fortunes-dir'], name))) {
      corpus.push({ src: 'fortunes', dynasty, ...p });
    }
  }

  // Further editions, only to compare the curriculum's texts with: never a text of a row.
  const checks = loadCheckEditions({ cacheDir: opts['cache-dir'], poetryDir: opts['poetry-dir'], log })
    .filter((p) => wanted.has(p.author) || p.author === '');

  const report = [];
  const differences = [];
  const unchecked = [];
  const rows = buildCurriculum({
    entries,
    handKept,
    index: indexCorpus([...corpus, ...checks]),
    secondReadings: readSecondReadings(path.join(src, 'data', 'second_readings.tsv')),
    report: (e, from, lines, sw) => report.push(`${e.id}\t${e.title}\t${e.author}\t${sw}\t${from}\t${lines.join('')}`),
    differences: (e, from, cmp) => {
      if (!cmp.with) unchecked.push(`${e.id}\t${e.title}\t${e.author}\t${from}\t(no second source)\t\tUNCHECKED`);
      for (const h of cmp.hunks) {
        differences.push(`${e.id}\t${e.title}\t${e.author}\t${from}\t${cmp.with}\t${h.where}\t${h.reason ?? 'UNRESOLVED'}`);
      }
    },
  });
  const unresolved = differences.filter((l) => l.endsWith('\tUNRESOLVED'));
  log(`TB112: ${differences.length} differences against a second source, ${unresolved.length} unresolved; ` +
    `${unchecked.length} poems without a second source`);

  const password = readIniValue(path.join(src, 'app', 'feihualing.ini.in'), 'Database', 'DatabasePassword');
  if (!password) throw new Error('app/feihualing.ini.in has no DatabasePassword');

  const db = { tables: [tang300Table(tang300), curriculumTable(rows)] };
  const fame = computeFame(loadRanks({ cacheDir: opts['cache-dir'], poetryDir: opts['poetry-dir'], log }));
  for (const t of db.tables) addFameColumn(t, fame, corpus);
  writeFileAtomic(opts.out, JSON.stringify(db) + '\n', 0o644);
  writeFileAtomic(opts['password-out'], password + '\n', 0o600);
  if (opts.report) writeFileAtomic(opts.report, report.join('\n') + '\n', 0o644);
  if (opts['differences-report']) {
    const lines = [...differences, ...unchecked,
      `# ${unresolved.length} unresolved difference(s); ${unchecked.length} poem(s) without a second source`];
    writeFileAtomic(opts['differences-report'], lines.join('\n') + '\n', 0o644);
  }
  if (opts['tang300-report']) writeFileAtomic(opts['tang300-report'], tangReport.join('\n') + '\n', 0o644);
}

runAsCommand(import.meta.url, main);
