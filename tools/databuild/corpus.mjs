// The poem corpora the data build reads, all in simplified characters.
// Traditional sources go through OpenCC in one batch; the result is cached in a file named by
// a hash of everything it depends on, so later builds read it in a second or two.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const defaultPoetryDir = path.resolve(here, '../npm/node_modules/chinese-poetry/dist');

const FIELD = '\t';
const LINE = '\x01';
const RECORD = '\n';

// Characters that would break the cache format never belong to a poem's text.
function clean(s) {
  return String(s ?? '').replace(/[\t\n\r\x01]/g, '').trim();
}

function readJson(file) {
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

function numbered(dir, re) {
  if (!fs.existsSync(dir)) return [];
  return fs
    .readdirSync(dir)
    .map((f) => ({ f, m: re.exec(f) }))
    .filter((x) => x.m)
    .sort((a, b) => Number(a.m[1]) - Number(b.m[1]))
    .map((x) => path.join(dir, x.f));
}

// Each source: a key, its files, and how one file becomes records {dynasty, author, title, lines}.
function sources(poetryDir) {
  const d = (...p) => path.join(poetryDir, ...p);
  const plain = (dynasty) => (file) =>
    readJson(file).map((p) => ({
      dynasty,
      author: p.author ?? '',
      title: p.title ?? p.rhythmic ?? '',
      lines: p.paragraphs ?? p.content ?? p.para ?? [],
    }));
  return [
    { key: 'tang', files: numbered(d('quantangshi'), /^poet\.tang\.(\d+)\.json$/), read: plain('唐') },
    { key: 'song', files: numbered(d('quantangshi'), /^poet\.song\.(\d+)\.json$/), read: plain('宋') },
    { key: 'songci', files: numbered(d('songci'), /^ci\.song\.(\d+)\.json$/), read: plain('宋') },
    { key: 'shijing', files: [d('shijing', 'shijing.json')], read: plain('先秦') },
    { key: 'chuci', files: [d('chuci', 'chuci.json')], read: plain('先秦') },
    { key: 'caocao', files: [d('caocaoshiji', 'caocao.json')],
      read: (f) => plain('汉')(f).map((p) => ({ ...p, author: p.author || '曹操' })) },
    { key: 'huajian', files: numbered(d('wudaishici', 'huajianji'), /^huajianji-(\d+)-juan\.json$/),
      read: plain('五代') },
    { key: 'nantang', files: [d('wudaishici', 'nantang', 'poetrys.json')], read: plain('五代') },
    { key: 'nalan', files: [d('nalanxingde', '纳兰性德诗集.json')], read: plain('清') },
    { key: 'yuanqu', files: [d('yuanqu', 'yuanqu.json')], read: plain('元') },
    {
      key: 'qianjia',
      files: [d('mengxue', 'qianjiashi.json')],
      read: (file) =>
        readJson(file).content.flatMap((group) =>
          group.content.flatMap((p) => {
            const m = /^（(.+?)）(.*)$/.exec(p.author ?? '');
            const base = { dynasty: m ? m[1] : '', author: m ? m[2] : p.author ?? '' };
            const paras = p.paragraphs ?? [];
            // A set of poems under one title lists each as {subchapter, paragraphs}.
            if (paras.some((x) => typeof x !== 'string')) {
              return paras.map((x) => ({ ...base, title: `${p.chapter ?? ''} ${x.subchapter ?? ''}`,
                lines: x.paragraphs ?? [] }));
            }
            return [{ ...base, title: p.chapter ?? '', lines: paras }];
          })
        ),
    },
  ].filter((s) => s.files.every((f) => fs.existsSync(f)));
}

function cacheKey(poetryDir, srcs) {
  const h = crypto.createHash('sha256');
  h.update(fs.readFileSync(fileURLToPath(import.meta.url)));
  const pkg = path.join(poetryDir, '..', 'package.json');
  if (fs.existsSync(pkg)) h.update(fs.readFileSync(pkg));
  for (const s of srcs) {
    for (const f of s.files) {
      const st = fs.statSync(f);
      h.update(`${s.key}:${path.basename(f)}:${st.size}\n`);
    }
  }
  h.update(execFileSync('opencc', ['--version'], { encoding: 'utf8' }));
  return h.digest('hex').slice(0, 16);
}

function parseCache(text) {
  const out = [];
  for (const rec of text.split(RECORD)) {
    if (!rec) continue;
    const [src, dynasty, author, title, body] = rec.split(FIELD);
    out.push({ src, dynasty, author, title, lines: body ? body.split(LINE) : [] });
  }
  return out;
}

// Returns the poems of the corpora, simplified; `only` limits the source keys read. With
// `keep` (a predicate) and `keepKey` (a text naming what it keeps) only the kept poems are
// returned, and they get a small cache of their own.
export function loadCorpus({ cacheDir, poetryDir = defaultPoetryDir, only = null, keep = null, keepKey = '',
  log = () => {} }) {
  const srcs = sources(poetryDir).filter((s) => !only || only.includes(s.key));
  if (srcs.length === 0 || (only && srcs.length !== only.length)) {
    throw new Error(`poem corpus incomplete in ${poetryDir}: run scripts/setup`);
  }
  const key = cacheKey(poetryDir, srcs);
  const cacheFile = path.join(cacheDir, `corpus-${srcs.map((s) => s.key).join('-')}-${key}.tsv`);
  if (keep) {
    const subKey = crypto.createHash('sha256').update(`${key}\n${keepKey}`).digest('hex').slice(0, 16);
    const subFile = path.join(cacheDir, `subset-${subKey}.json`);
    if (fs.existsSync(subFile)) return JSON.parse(fs.readFileSync(subFile, 'utf8'));
    const subset = loadCorpus({ cacheDir, poetryDir, only, log }).filter(keep);
    fs.writeFileSync(`${subFile}.${process.pid}`, JSON.stringify(subset));
    fs.renameSync(`${subFile}.${process.pid}`, subFile);
    return subset;
  }
  if (fs.existsSync(cacheFile)) return parseCache(fs.readFileSync(cacheFile, 'utf8'));

  log(`simplifying the poem corpus (${srcs.map((s) => s.key).join(', ')}) into ${cacheFile}`);
  fs.mkdirSync(cacheDir, { recursive: true });
  const raw = [];
  for (const s of srcs) {
    for (const f of s.files) {
      for (const p of s.read(f)) {
        const lines = p.lines.map(clean).filter((l) => l !== '');
        if (lines.length === 0) continue;
        raw.push([s.key, clean(p.dynasty), clean(p.author), clean(p.title), lines.join(LINE)].join(FIELD));
      }
    }
  }
  const tmpIn = `${cacheFile}.${process.pid}.in`;
  const tmpOut = `${cacheFile}.${process.pid}.out`;
  try {
    fs.writeFileSync(tmpIn, raw.join(RECORD) + RECORD);
    execFileSync('opencc', ['-c', 't2s.json', '-i', tmpIn, '-o', tmpOut], { stdio: 'inherit' });
    const simplified = fs.readFileSync(tmpOut, 'utf8');
    if (simplified.split(RECORD).length !== raw.length + 1) {
      throw new Error('OpenCC changed the number of records');
    }
    fs.renameSync(tmpOut, cacheFile);
    // Extracts made from older inputs are of no further use.
    const prefix = `corpus-${srcs.map((s) => s.key).join('-')}-`;
    for (const f of fs.readdirSync(cacheDir)) {
      if (f.startsWith(prefix) && f !== path.basename(cacheFile) && f.endsWith('.tsv')) {
        fs.rmSync(path.join(cacheDir, f), { force: true });
      }
    }
    return parseCache(simplified);
  } finally {
    fs.rmSync(tmpIn, { force: true });
    fs.rmSync(tmpOut, { force: true });
  }
}
