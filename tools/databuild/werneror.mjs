// The poems before 唐, of 金 and 辽, of 宋末元初 and of 清末近现代初, kept in data/poetry-werneror/ (CSV files of the public
// repository Werneror/Poetry, xz-compressed; see the SOURCE file there). Each file holds the
// columns 题目, 朝代, 作者, 内容; the text is one string. The result is simplified with OpenCC and
// cached like the other corpora.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const wernerorDir = path.resolve(here, '../../data/poetry-werneror');

// The files, earliest first, the dynasty their poems get in TB100 and their collection key
// ('werneror' unless named). The transition files go
// under the dynasty the textbooks give their poets (王绩 唐, 元好问 金).
export const WERNEROR_FILES = [
  ['xianqin', '先秦'],
  ['qin', '秦'],
  ['han', '汉'],
  ['weijin', '魏晋'],
  ['weijin-nanbeichao', '南北朝'],
  ['nanbeichao', '南北朝'],
  ['sui', '隋'],
  ['sui-tang', '唐'],
  ['liao', '辽'],
  ['jin', '金'],
  ['jin-yuan', '金'],
  ['song-yuan', '宋'],
  // Written after the older poems, with 明 and 清; only the poets of data/modern_poets.tsv who
  // died by 1975 are kept (poets.mjs).
  ['qing-modern', '近现代', 'modern'],
];

// RFC 4180 records: fields in double quotes may hold commas, line ends and doubled quotes.
export function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"') {
        if (text[i + 1] === '"') {
          field += '"';
          i++;
        } else quoted = false;
      } else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n') i++;
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
    } else field += c;
  }
  if (field !== '' || row.length) {
    row.push(field);
    rows.push(row);
  }
  return rows.filter((r) => r.some((f) => f !== ''));
}

// A poem's one-string text as lines: a line ends after 。！？ (or ；when a stanza runs on).
// A "?" between characters stands for one the edition could not encode: a lost character.
export function wernerorLines(text) {
  const s = text.replace(/\r?\n/g, '').replace(/\?/g, '□').replace(/\s+/gu, '');
  return s.match(/[^。！？]+[。！？]*|[。！？]+/gu)?.filter((l) => l !== '') ?? [];
}

function readFile(file) {
  return execFileSync('xz', ['-dc', file], { encoding: 'utf8', maxBuffer: 1 << 28 });
}

const FIELD = '\t';
const LINE = '\x01';
const clean = (s) => String(s ?? '').replace(/[\t\n\r\x01]/g, '').trim();

// The poems {src, dynasty, author, title, lines} of the kept files, simplified.
export function loadWerneror({ cacheDir, dir = wernerorDir, log = () => {} }) {
  const files = WERNEROR_FILES.map(([name, dynasty, src = 'werneror']) => ({ file: path.join(dir, `${name}.csv.xz`), dynasty, src }))
    .filter((f) => fs.existsSync(f.file));
  if (files.length === 0) return [];
  const h = crypto.createHash('sha256');
  h.update(fs.readFileSync(fileURLToPath(import.meta.url)));
  for (const f of files) h.update(fs.readFileSync(f.file));
  h.update(execFileSync('opencc', ['--version'], { encoding: 'utf8' }));
  const cacheFile = path.join(cacheDir, `werneror-${h.digest('hex').slice(0, 16)}.tsv`);
  if (!fs.existsSync(cacheFile)) {
    log(`simplifying the poems before 唐 and of 金/辽 into ${cacheFile}`);
    const raw = [];
    for (const { file, dynasty, src } of files) {
      const [header, ...rows] = parseCsv(readFile(file));
      const col = (name) => header.indexOf(name);
      const [t, a, c] = [col('题目'), col('作者'), col('内容')];
      if (t < 0 || a < 0 || c < 0) throw new Error(`${file}: columns 题目, 作者, 内容 expected`);
      for (const r of rows) {
        const lines = wernerorLines(r[c] ?? '').map(clean).filter((l) => l !== '');
        if (lines.length) raw.push([dynasty, clean(r[a]), clean(r[t]), lines.join(LINE), src].join(FIELD));
      }
    }
    fs.mkdirSync(cacheDir, { recursive: true });
    const tmp = `${cacheFile}.${process.pid}`;
    const simplified = execFileSync('opencc', ['-c', 't2s.json'], { input: raw.join('\n') + '\n', encoding: 'utf8',
      maxBuffer: 1 << 28 });
    if (simplified.split('\n').length !== raw.length + 1) throw new Error('OpenCC changed the number of records');
    fs.writeFileSync(tmp, simplified);
    fs.renameSync(tmp, cacheFile);
  }
  const out = [];
  for (const rec of fs.readFileSync(cacheFile, 'utf8').split('\n')) {
    if (!rec) continue;
    const [dynasty, author, title, body, src] = rec.split(FIELD);
    out.push({ src, dynasty, author, title, lines: body.split(LINE) });
  }
  return out;
}
