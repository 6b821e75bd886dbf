// The rows of TB100 (其他诗词): every poem of the corpora, simplified, one row per poem with its
// lines joined by CR LF, in a form code page 936 can hold. The embedded SQLite file and the
// PostgreSQL table of scripts/remote-db are both filled from these rows.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { defaultPoetryDir, loadCorpus } from './corpus.mjs';
import { clauses, computeFame, fameKey, loadRanks, matchPoems } from './fame.mjs';
import { nonGbkChars, toGbkForm } from './gbk.mjs';
import { standardForms, tidyCorpusLine } from './text_rules.mjs';

// The collections of TB100, in the order their rows are written. 千家诗 repeats poems of the others.
export const TB100_SOURCES = ['tang', 'song', 'songci', 'huajian', 'nantang', 'yuanqu', 'chuci', 'shijing', 'caocao',
  'nalan'];

const CRLF = '\r\n';

// OpenCC writes some simplified forms that only recent Unicode has (𫄨 for 絺); code page 936
// has their traditional form, which is what a reader then sees. Characters with neither form
// (rare old characters of the corpus itself) cannot be kept.
export function gbkFallbacks(chars) {
  const list = [...chars];
  const map = new Map();
  if (list.length === 0) return map;
  const trad = execFileSync('opencc', ['-c', 's2t.json'], { input: list.join('\n') + '\n', encoding: 'utf8' })
    .split('\n');
  list.forEach((c, i) => {
    const t = trad[i] ?? '';
    if ([...t].length === 1 && nonGbkChars(t).length === 0) {
      map.set(c, t);
      return;
    }
    const s = standardForms(c);
    if (s !== c && nonGbkChars(s).length === 0) map.set(c, s);
  });
  return map;
}

function swapper(map) {
  return (s) => {
    let out = '';
    for (const ch of s) out += map.get(ch) ?? ch;
    return out;
  };
}

// Poems ({src, title, author, dynasty, lines}) to rows {src, title, author, dynasty, content}.
// A poem that would lose a character in code page 936 is left out and counted in `dropped`.
export function tb100Rows(poems, { fallbacks = null } = {}) {
  const prepared = [];
  const missing = new Set();
  for (const p of poems) {
    const lines = p.lines.map(tidyCorpusLine).filter((l) => l !== '');
    if (lines.length === 0) continue;
    const r = {
      src: p.src,
      title: toGbkForm(p.title),
      author: toGbkForm(p.author),
      dynasty: toGbkForm(p.dynasty),
      content: toGbkForm(lines.join(CRLF)),
    };
    for (const c of nonGbkChars(r.title + r.author + r.dynasty + r.content)) missing.add(c);
    prepared.push(r);
  }
  const map = fallbacks ?? gbkFallbacks(missing);
  const swap = swapper(map);
  const rows = [];
  const dropped = {};
  for (const r of prepared) {
    const t = { ...r, title: swap(r.title), author: swap(r.author), dynasty: swap(r.dynasty), content: swap(r.content) };
    if (nonGbkChars(t.title + t.author + t.dynasty + t.content).length) {
      dropped[r.src] = (dropped[r.src] ?? 0) + 1;
      continue;
    }
    rows.push(t);
  }
  return { rows, dropped, fallbacks: map };
}

// The TB100 rows of the whole corpus (the conversion is cached in cacheDir).
export function loadTb100({ cacheDir, poetryDir = defaultPoetryDir, sources = TB100_SOURCES, log = () => {} }) {
  // Read everything: the same cached conversion serves db21.mdb, so it is made only once.
  const all = loadCorpus({ cacheDir, poetryDir, log });
  const order = new Map(sources.map((s, i) => [s, i]));
  const chosen = all.filter((p) => order.has(p.src));
  chosen.sort((a, b) => order.get(a.src) - order.get(b.src));
  return tb100Rows(chosen);
}

// The famous poems of db21.mdb's description (its tables' rows with TITLE, AUTHOR, CONTENT, FAME),
// each with the name of its table.
export function readFamous(file) {
  const out = [];
  for (const t of JSON.parse(fs.readFileSync(file, 'utf8')).tables) {
    const col = (name) => t.columns.findIndex((c) => c.name === name);
    const [ti, a, c, f] = [col('TITLE'), col('AUTHOR'), col('CONTENT'), col('FAME')];
    for (const r of t.rows) {
      out.push({ table: t.name, title: r[ti] ?? '', author: r[a] ?? '', content: r[c] ?? '',
        fame: f >= 0 ? r[f] ?? 0 : 0 });
    }
  }
  return out;
}

// The curriculum's text is the textbook's; 唐诗三百首's is the mended edition: a row that is
// both takes the curriculum's.
const TEXT_PRECEDENCE = ['TB112', 'TBZ300'];

// The collections leave an unknown poet blank (诗经); the curriculum names him 佚名.
const anonymous = (author) => (author === '佚名' || author === '无名氏' ? '' : author);

const lineKeys = (line) => new Set(clauses(standardForms(line)));

// The row's content with the famous poem's text in place of its own: all of it where the row is
// the famous poem (no longer, and half of its clauses the famous poem's), else the lines of the row
// the famous poem lines up with (an extract, or one poem of a row holding several), when at
// least half of its lines find theirs at the same place and those lines share most of their
// clauses with it. null where the two do not line up.
export function textInPlace(rowContent, famousContent) {
  const rowLines = rowContent.split(CRLF);
  const famousLines = famousContent.split(CRLF);
  const rowKeys = rowLines.map(lineKeys);
  const famousKeys = famousLines.map(lineKeys);
  const famousAll = famousKeys.flatMap((k) => [...k]);
  const famousSet = new Set(famousAll);
  const rowAll = rowKeys.flatMap((k) => [...k]);
  // Not much longer than the famous poem: a row of two poems is never taken for one of them.
  const whole = rowAll.length > 0 && rowAll.length * 4 <= famousAll.length * 5 &&
    rowAll.filter((k) => famousSet.has(k)).length * 2 >= rowAll.length;
  if (whole) return famousContent;
  const votes = new Map();
  famousKeys.forEach((fk, i) => rowKeys.forEach((rk, j) => {
    if ([...fk].some((k) => rk.has(k))) votes.set(j - i, (votes.get(j - i) ?? 0) + 1);
  }));
  let best = null;
  for (const [at, n] of votes) if (best === null || n > votes.get(best)) best = at;
  if (best === null || best < 0 || best + famousLines.length > rowLines.length) return null;
  if (votes.get(best) * 2 < famousLines.length) return null;
  // The lines replaced must be the famous poem's, most clauses of each side in the other.
  const span = new Set(rowKeys.slice(best, best + famousLines.length).flatMap((k) => [...k]));
  if (famousAll.filter((k) => span.has(k)).length * 2 < famousAll.length) return null;
  if ([...span].filter((k) => famousSet.has(k)).length * 2 < span.size) return null;
  return [...rowLines.slice(0, best), ...famousLines, ...rowLines.slice(best + famousLines.length)].join(CRLF);
}

// A poem students learn reads in TB100 as in db21.mdb: each row that holds a famous poem (same
// author, clauses in common, as FAME matches them) takes its text, the curriculum's first.
// The rows stay where they are, one per poem. Returns the number of rows whose text changed.
export function takeFamousTexts(rows, famous) {
  const candidates = new Map();
  const keyed = rows.map((r) => ({ author: anonymous(r.author), content: standardForms(r.content) }));
  const famousKeyed = famous.map((f) => ({ author: anonymous(f.author), content: standardForms(f.content) }));
  matchPoems(keyed, famousKeyed, (ri, fi) => {
    if (!candidates.has(ri)) candidates.set(ri, []);
    candidates.get(ri).push(fi);
  });
  const rank = (fi) => {
    const r = TEXT_PRECEDENCE.indexOf(famous[fi].table);
    return r < 0 ? TEXT_PRECEDENCE.length : r;
  };
  let changed = 0;
  for (const [ri, list] of candidates) {
    list.sort((a, b) => rank(a) - rank(b) || a - b);
    for (const fi of list) {
      const text = textInPlace(rows[ri].content, famous[fi].content);
      if (text === null) continue;
      if (text !== rows[ri].content) {
        rows[ri].content = text;
        changed++;
      }
      break;
    }
  }
  return changed;
}

// Gives each row its FAME: the counts of its title and author, and for a poem that is also
// one of `famous` at least the floor and the famous row's own FAME.
export function applyFame(rows, { fame, floor }, famous = []) {
  for (const r of rows) r.fame = fame.get(fameKey(r.author, r.title)) ?? 0;
  matchPoems(rows, famous, (ri, fi) => {
    rows[ri].fame = Math.max(rows[ri].fame, floor, famous[fi].fame ?? 0);
  });
  return rows;
}

// Everything the TB100 table holds, with FAME, as the embedded file and remote-db load it.
// Returns {rows, counts, dropped}: the rows and, per collection, those kept and left out.
export function prepareTb100({ cacheDir, poetryDir = defaultPoetryDir, famousFile = null, log = () => {} }) {
  const { rows, dropped, fallbacks } = loadTb100({ cacheDir, poetryDir, log });
  const famous = famousFile ? readFamous(famousFile) : [];
  // Titles and authors of the counts take the same code page 936 forms as the poems.
  const ranks = loadRanks({ cacheDir, poetryDir, log });
  const missing = new Set();
  for (const r of ranks) for (const c of nonGbkChars(r.author + r.title)) if (!fallbacks.has(c)) missing.add(c);
  for (const [c, t] of gbkFallbacks(missing)) fallbacks.set(c, t);
  const swap = swapper(fallbacks);
  for (const r of ranks) {
    r.author = swap(r.author);
    r.title = swap(r.title);
  }
  const changed = takeFamousTexts(rows, famous);
  if (famous.length) log(`TB100: ${changed} rows take the text of db21.mdb's poems`);
  applyFame(rows, computeFame(ranks), famous);
  // Best known first (a stable sort keeps the collections' order among equals): the game
  // names the first poem in table order that holds a line, and for a line two poems share
  // that should be the famous one (明月几时有 is 苏轼's before any 宋诗 that quotes it).
  rows.sort((a, b) => b.fame - a.fame);
  const counts = {};
  for (const r of rows) counts[r.src] = (counts[r.src] ?? 0) + 1;
  return { rows, counts, dropped };
}
