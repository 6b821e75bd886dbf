// How well known a poem is (FAME), from the search-hit counts chinese-poetry keeps per title and
// author (its rank folder). The method is described in data/fame.md.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defaultPoetryDir } from './corpus.mjs';
import { hanKey } from './text_rules.mjs';

export const ENGINES = ['baidu', 'google', 'bing', 'so360'];
// FAME runs from 1 (least known) to FAME_SCALE; 0 means no counts were found.
export const FAME_SCALE = 10000;
// Poems a learner meets (curriculum, 唐诗三百首) are at least as known as the top tenth.
export const TOP_SHARE = 0.1;

function rankFiles(poetryDir) {
  const out = [];
  for (const [dir, re] of [['poet', /^poet\.(tang|song)\.rank\.(\d+)\.json$/], ['ci', /^ci\.song\.rank\.(\d+)\.json$/]]) {
    const d = path.join(poetryDir, 'rank', dir);
    if (!fs.existsSync(d)) continue;
    for (const f of fs.readdirSync(d).sort()) if (re.test(f)) out.push(path.join(d, f));
  }
  return out;
}

const clean = (s) => String(s ?? '').replace(/[\t\n\r]/g, '').trim();

// The counts as [{author, title, counts: [per engine]}], author and title simplified as the
// poems are. OpenCC runs once per input; its output is cached in cacheDir.
export function loadRanks({ cacheDir, poetryDir = defaultPoetryDir, log = () => {} }) {
  const files = rankFiles(poetryDir);
  if (files.length === 0) return [];
  const h = crypto.createHash('sha256');
  h.update(fs.readFileSync(fileURLToPath(import.meta.url)));
  for (const f of files) h.update(`${path.basename(f)}:${fs.statSync(f).size}\n`);
  h.update(execFileSync('opencc', ['--version'], { encoding: 'utf8' }));
  const cacheFile = path.join(cacheDir, `ranks-${h.digest('hex').slice(0, 16)}.tsv`);
  if (!fs.existsSync(cacheFile)) {
    log(`simplifying the search-hit ranks into ${cacheFile}`);
    const lines = [];
    for (const f of files) {
      for (const r of JSON.parse(fs.readFileSync(f, 'utf8'))) {
        const counts = ENGINES.map((e) => (Number.isFinite(r[e]) && r[e] >= 0 ? r[e] : 0));
        lines.push([clean(r.author), clean(r.title ?? r.rhythmic), ...counts].join('\t'));
      }
    }
    fs.mkdirSync(cacheDir, { recursive: true });
    const tmpIn = `${cacheFile}.${process.pid}.in`;
    const tmpOut = `${cacheFile}.${process.pid}.out`;
    try {
      fs.writeFileSync(tmpIn, lines.join('\n') + '\n');
      execFileSync('opencc', ['-c', 't2s.json', '-i', tmpIn, '-o', tmpOut], { stdio: 'inherit' });
      fs.renameSync(tmpOut, cacheFile);
    } finally {
      fs.rmSync(tmpIn, { force: true });
      fs.rmSync(tmpOut, { force: true });
    }
  }
  const out = [];
  for (const line of fs.readFileSync(cacheFile, 'utf8').split('\n')) {
    if (!line) continue;
    const [author, title, ...counts] = line.split('\t');
    out.push({ author, title, counts: counts.map(Number) });
  }
  return out;
}

// Percentile ranks in (0, 1) of values, ties sharing their mean rank.
export function percentileRanks(values) {
  const n = values.length;
  const idx = values.map((_, i) => i).sort((a, b) => values[a] - values[b]);
  const out = new Array(n);
  for (let i = 0; i < n; ) {
    let j = i;
    while (j + 1 < n && values[idx[j + 1]] === values[idx[i]]) j++;
    const p = ((i + j) / 2 + 0.5) / n;
    for (let k = i; k <= j; k++) out[idx[k]] = p;
    i = j + 1;
  }
  return out;
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

export const fameKey = (author, title) => `${hanKey(author)}\t${hanKey(title)}`;

// FAME of each rank entry: the median over the engines of the entry's percentile rank among
// all entries for that engine, scaled to 1..FAME_SCALE. Returns the map key → FAME (the
// highest where a title and author repeat) and the floor of the top tenth.
export function computeFame(ranks) {
  const fame = new Map();
  if (ranks.length === 0) return { fame, floor: FAME_SCALE - Math.round(FAME_SCALE * TOP_SHARE) };
  const perEngine = ENGINES.map((_, e) => percentileRanks(ranks.map((r) => r.counts[e])));
  const values = ranks.map((_, i) => Math.max(1, Math.round(median(perEngine.map((p) => p[i])) * FAME_SCALE)));
  ranks.forEach((r, i) => {
    const k = fameKey(r.author, r.title);
    if ((fame.get(k) ?? 0) < values[i]) fame.set(k, values[i]);
  });
  const sorted = [...values].sort((a, b) => b - a);
  const floor = sorted[Math.max(0, Math.ceil(sorted.length * TOP_SHARE) - 1)];
  return { fame, floor };
}

// The clauses of a text (its Chinese characters between punctuation), those of four or more.
export function clauses(text) {
  return text
    .split(/[，。？！；：、,.?!;:\r\n]/u)
    .map(hanKey)
    .filter((c) => [...c].length >= 4);
}

// Finds, for each of `famous` ({author, content}), the rows of `rows` that hold the same poem:
// same author, and at least half of the famous text's clauses (two at least) among theirs.
// Calls found(rowIndex, famousIndex) for each pair.
export function matchPoems(rows, famous, found) {
  const byClause = new Map();
  rows.forEach((r, i) => {
    for (const c of new Set(clauses(r.content))) {
      const k = `${hanKey(r.author)}\t${c}`;
      let list = byClause.get(k);
      if (!list) byClause.set(k, (list = []));
      list.push(i);
    }
  });
  famous.forEach((f, fi) => {
    const cs = [...new Set(clauses(f.content))];
    if (cs.length === 0) return;
    const need = Math.max(Math.min(2, cs.length), Math.ceil(cs.length / 2));
    const hits = new Map();
    for (const c of cs) {
      for (const i of byClause.get(`${hanKey(f.author)}\t${c}`) ?? []) hits.set(i, (hits.get(i) ?? 0) + 1);
    }
    for (const [i, n] of hits) if (n >= need) found(i, fi);
  });
}

// FAME for rows ({author, title, content}) that are famous by definition (curriculum, 唐诗三百首):
// their own counts where title and author find them, or those of the corpus poem they match,
// and never below the floor.
export function famousRowFame(rows, { fame, floor }, corpus = []) {
  const out = rows.map((r) => Math.max(floor, fame.get(fameKey(r.author, r.title)) ?? 0));
  const lines = corpus.map((p) => ({ author: p.author, content: p.content ?? p.lines.join('\n') }));
  matchPoems(lines, rows, (ci, ri) => {
    const own = fame.get(fameKey(corpus[ci].author, corpus[ci].title)) ?? 0;
    if (own > out[ri]) out[ri] = own;
  });
  return out;
}

// Adds the column FAME (a long) to a table of db21's description ({columns, rows}) whose rows
// are all famous.
export function addFameColumn(table, fameInfo, corpus = []) {
  const col = (name) => table.columns.findIndex((c) => c.name === name);
  const [t, a, c] = [col('TITLE'), col('AUTHOR'), col('CONTENT')];
  const rows = table.rows.map((r) => ({ title: r[t] ?? '', author: r[a] ?? '', content: r[c] ?? '' }));
  const values = famousRowFame(rows, fameInfo, corpus);
  table.columns.push({ name: 'FAME', type: 'long' });
  table.rows.forEach((r, i) => r.push(values[i]));
  return table;
}
