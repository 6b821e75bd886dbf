// The rows of TB100 (其他诗词): every poem of the corpora, simplified, one row per poem with its
// lines joined by CR LF, in a form code page 936 can hold. The embedded SQLite file and the
// PostgreSQL table of scripts/remote-db are both filled from these rows.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { anonymousAuthor, fullNames, shijingSource, songciAuthorNames, textbookAuthor, textbookDynasty } from './authors.mjs';
import { loadCheckEditions } from './check_editions.mjs';
import { defaultPoetryDir, loadCorpus } from './corpus.mjs';
import { isGenericTitle, rowFame } from './corpus_fame.mjs';
import { clauses, computeFame, fameKey, loadRanks, matchPoems } from './fame.mjs';
import { nonGbkChars, toGbkForm } from './gbk.mjs';
import { orderForCredit, originCompare, sharedSentences } from './origin_order.mjs';
import { loadBirthYears } from './poet_dates.mjs';
import { cleanPoemLines, hasVerse, maskLostClauses } from './text_clean.mjs';
import { baseTitle, hanKey, standardForms } from './text_rules.mjs';
import { fixAuthor } from './tang300.mjs';
import { completeTruncated } from './truncated.mjs';
import { corpusVariantTable, inGb2312, toStandardForms } from './variant_table.mjs';
import { loadWerneror, wernerorDir as defaultWernerorDir } from './werneror.mjs';
import { anthologyPoems, readAnthologies } from './anthology_readings.mjs';
import { keepFreePoems } from './modern_poets.mjs';
import { addAlignedReadings, addCopyReadings, addEditionReadings, addTableReadings, readReadingTable } from './reading_sources.mjs';
import { readingsValue } from './readings.mjs';
import { loadSnowtraces, snowtracesDir as defaultSnowtracesDir } from './snowtraces.mjs';

// The collections of TB100, in the order their rows are written. 千家诗 repeats poems of the others.
// werneror: the poems before 唐, of 金/辽 and of 宋末元初 (data/poetry-werneror); fengyansi: 冯延巳's
// 词; songpicked: 宋 词 the package lacks; mingqing: 明 and 清 (data/poetry-snowtraces); modern:
// 清末近现代初 (data/poetry-werneror).
export const TB100_SOURCES = ['tang', 'song', 'songci', 'huajian', 'nantang', 'yuanqu', 'chuci', 'shijing', 'caocao',
  'nalan', 'werneror', 'fengyansi', 'songpicked', 'mingqing', 'modern'];
// Collections written after all the others, so that a later poem quoting an older line never
// takes its credit.
export const LATE_SOURCES = new Set(['mingqing', 'modern']);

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

// A title without runs of spaces and without quotation marks left unpaired by the edition.
export function tidyTitle(title) {
  const t = title.replace(/\s+/gu, ' ').trim();
  const count = (re) => (t.match(re) ?? []).length;
  return count(/“/gu) === count(/”/gu) && count(/"/gu) % 2 === 0 ? t : t.replace(/[“”"]/gu, '');
}

// Poems ({src, title, author, dynasty, lines}) to rows {src, title, author, dynasty, content}:
// cleaned (text_clean.mjs), variant forms in their standard form, the poet as textbooks name him.
// A poem that would lose a character in code page 936 is left out and counted in `dropped`; one
// with no verse left is left out and counted in `removed`. `changes` counts the variant forms
// rewritten (variant → number).
export function tb100Rows(poems, { fallbacks = null, variants = corpusVariantTable(), fullName = new Map() } = {}) {
  const prepared = [];
  const missing = new Set();
  const removed = {};
  const changes = new Map();
  // Titles keep GB 2312 characters as they are (沈 is a family name there).
  const titleVariants = new Map([...variants].filter(([v]) => !inGb2312(v)));
  for (const p of poems) {
    const cleaned = cleanPoemLines(p.lines);
    // Counted before the hand-kept words and forms of standardForms take their share.
    for (const l of cleaned) for (const ch of l) if (variants.has(ch)) changes.set(ch, (changes.get(ch) ?? 0) + 1);
    const lines = cleaned.map((l) => maskLostClauses(toStandardForms(standardForms(l), variants)));
    const content = lines.join(CRLF);
    if (!hasVerse(content)) {
      removed[p.src] = (removed[p.src] ?? 0) + 1;
      continue;
    }
    const author = textbookAuthor(p.author.trim(), fullName);
    const r = {
      src: p.src,
      title: toGbkForm(toStandardForms(tidyTitle(p.title), titleVariants)),
      author: toGbkForm(author),
      dynasty: toGbkForm(textbookDynasty(author, p.dynasty)),
      content: toGbkForm(content),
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
  return { rows, dropped, removed, changes, fallbacks: map };
}

// The 诗经 poems of the package name their section (诗经·周南), in the order of shijing.json.
function nameShijingPoems(poems, poetryDir) {
  const file = path.join(poetryDir, 'shijing', 'shijing.json');
  if (!fs.existsSync(file)) return;
  const byTitle = new Map();
  for (const e of JSON.parse(fs.readFileSync(file, 'utf8'))) {
    const list = byTitle.get(e.title) ?? [];
    list.push(shijingSource(e.chapter ?? '', e.section ?? ''));
    byTitle.set(e.title, list);
  }
  for (const p of poems) {
    if (p.src !== 'shijing' || p.author) continue;
    const list = byTitle.get(p.title);
    p.author = list?.length ? list.shift() : '诗经';
  }
}

// The TB100 rows of the whole corpus (the conversion is cached in cacheDir). The poems of
// data/poetry-werneror belong to the project's corpus: a corpus of one's own (another poetryDir,
// as tests use) is read without them unless wernerorDir names them.
export function loadTb100({ cacheDir, poetryDir = defaultPoetryDir, sources = TB100_SOURCES, log = () => {},
  wernerorDir = poetryDir === defaultPoetryDir ? defaultWernerorDir : null,
  snowtracesDir = poetryDir === defaultPoetryDir ? defaultSnowtracesDir : null }) {
  // Read everything: the same cached conversion serves db21.mdb, so it is made only once.
  const all = loadCorpus({ cacheDir, poetryDir, log });
  const order = new Map(sources.map((s, i) => [s, i]));
  const chosen = all.filter((p) => order.has(p.src)).map((p) => ({ ...p }));
  const editions = loadCheckEditions({ cacheDir, poetryDir, log });
  const edition = editions.filter((p) => p.src === 'yuding');
  const completed = completeTruncated(chosen, edition);
  if (order.has('werneror') && wernerorDir) {
    for (const p of loadWerneror({ cacheDir, dir: wernerorDir, log })) if (order.has(p.src)) chosen.push(p);
  }
  if (snowtracesDir) for (const p of loadSnowtraces({ dir: snowtracesDir, only: sources })) chosen.push(p);
  const notFree = keepFreePoems(chosen);
  chosen.sort((a, b) => order.get(a.src) - order.get(b.src));
  nameShijingPoems(chosen, poetryDir);
  const used = new Set(chosen.filter((p) => p.src === 'songci').map((p) => p.author));
  const fullName = fullNames(songciAuthorNames(poetryDir), used);
  const cut = chosen.filter((p) => fullName.has(p.author)).length;
  const out = tb100Rows(chosen, { fullName });
  out.fullNames = { map: fullName, rows: cut };
  out.completed = completed;
  out.notFree = notFree;
  // 千家诗 repeats poems of the other collections: it only says which of them are anthology poems.
  out.qianjia = all.filter((p) => p.src === 'qianjia');
  // The anthologies and the other edition of 全唐诗 in the rows' forms, for readings.
  const named = (p, anthology, author = p.author) => ({ ...p, src: anthology, author });
  const others = [
    ...out.qianjia.map((p) => named(p, '千家诗')),
    ...editions.filter((p) => p.src === 'tangshi300').map((p) => named(p, '唐诗三百首', fixAuthor(p.title, p.author))),
    ...editions.filter((p) => p.src === 'songci300').map((p) => named(p, '宋词三百首')),
    ...edition.map((p) => named(p, '御定全唐诗')),
  ];
  out.otherTexts = tb100Rows(others, { fullName }).rows;
  return out;
}

const dataFile = (name) => path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../data', name);

// The entries of a hand-kept table: four fields a line after the header and comments.
function readTable(file) {
  const out = [];
  for (const line of fs.readFileSync(file, 'utf8').split(/\r?\n/)) {
    if (!line.trim() || line.startsWith('#') || line.startsWith('author\t')) continue;
    const f = line.split('\t');
    if (f.length < 4 || f.slice(0, 4).some((x) => !x)) throw new Error(`${file}: bad line "${line}"`);
    out.push(f);
  }
  return out;
}

// Typos of the corpus mended by data/corpus_readings.tsv, and poems the corpus credits to the
// wrong poet given to the right one by data/corpus_authors.tsv. Returns the number of rows mended.
export function mendReadings(rows, readings = dataFile('corpus_readings.tsv'), authors = dataFile('corpus_authors.tsv')) {
  const fixes = readTable(readings);
  const credits = readTable(authors);
  let mended = 0;
  for (const r of rows) {
    for (const [author, title, corpus, reading] of fixes) {
      if (r.author === author && r.title.startsWith(title) && r.content.includes(corpus)) {
        r.content = r.content.split(corpus).join(reading);
        mended++;
      }
    }
    for (const [author, title, line, credited] of credits) {
      if (textbookAuthor(author) === r.author && r.title.startsWith(title) && r.content.includes(line)) {
        r.author = credited;
        mended++;
      }
    }
  }
  return mended;
}

// One row per poem: of the rows of the same author and the same verse (its characters, marks
// aside) the first is kept, or the one `better` prefers. Returns the number dropped.
export function dropDuplicates(rows, better = () => false) {
  const seen = new Map();
  const keep = [];
  for (const r of rows) {
    const k = `${r.author}\t${hanKey(r.content)}`;
    const at = seen.get(k);
    if (at === undefined) {
      seen.set(k, keep.length);
      keep.push(r);
    } else if (better(r, keep[at])) keep[at] = r;
  }
  const n = rows.length - keep.length;
  keep.forEach((r, i) => (rows[i] = r));
  rows.length = keep.length;
  return n;
}

// A row of `src` that mostly repeats a row of another collection is dropped (the poems before 唐
// repeat 诗经, 楚辞 and 曹操; those of 隋末唐初 repeat 全唐诗): four fifths of its clauses in the
// other row, by the same poet or from an anonymous collection. Returns the number dropped.
// The distinct clauses of a row, kept while its text stays the same (dropRepeats runs once for
// each later collection over the whole table).
const clauseCache = new WeakMap();
function rowClauses(r) {
  const hit = clauseCache.get(r);
  if (hit && hit.content === r.content) return hit.clauses;
  const cs = [...new Set(clauses(r.content))];
  clauseCache.set(r, { content: r.content, clauses: cs });
  return cs;
}

// An older collection is compared only with the older ones (a poem of 魏晋 that a 明 anthology
// repeats stays); a later one (LATE_SOURCES) with every other, the later ones among themselves too.
export function dropRepeats(rows, src, onDrop = () => {}) {
  const earlier = (s) => LATE_SOURCES.has(src) || !LATE_SOURCES.has(s);
  const mine = new Map();
  const keys = [];
  rows.forEach((r, i) => {
    if (r.src !== src) return;
    const cs = rowClauses(r);
    keys[i] = cs;
    for (const c of cs) {
      let list = mine.get(c);
      if (!list) mine.set(c, (list = []));
      list.push(i);
    }
  });
  const drop = new Set();
  rows.forEach((r, j) => {
    if (r.src === src || !earlier(r.src)) return;
    const hits = new Map();
    for (const c of rowClauses(r)) for (const i of mine.get(c) ?? []) hits.set(i, (hits.get(i) ?? 0) + 1);
    for (const [i, n] of hits) {
      const need = Math.max(2, Math.ceil(keys[i].length * 0.8));
      const samePoet = rows[i].author === r.author || anonymousAuthor(rows[i].author) || anonymousAuthor(r.author) ||
        ['shijing', 'chuci', 'caocao'].includes(r.src);
      if (n >= need && samePoet && !drop.has(i)) {
        drop.add(i);
        onDrop(rows[i], r);
      }
    }
  });
  let w = 0;
  rows.forEach((r, i) => {
    if (!drop.has(i)) rows[w++] = r;
  });
  rows.length = w;
  return drop.size;
}

// The famous poems of db21.mdb's description (its tables' rows with TITLE, AUTHOR, CONTENT, FAME),
// each with the name of its table.
export function readFamous(file) {
  const out = [];
  for (const t of JSON.parse(fs.readFileSync(file, 'utf8')).tables) {
    const col = (name) => t.columns.findIndex((c) => c.name === name);
    const [ti, a, d, c, f] = [col('TITLE'), col('AUTHOR'), col('DYNASTY'), col('CONTENT'), col('FAME')];
    for (const r of t.rows) {
      out.push({ table: t.name, title: r[ti] ?? '', author: r[a] ?? '', dynasty: d >= 0 ? r[d] ?? '' : '',
        content: r[c] ?? '', fame: f >= 0 ? r[f] ?? 0 : 0 });
    }
  }
  return out;
}

// The curriculum's text is the textbook's; 唐诗三百首's is the mended edition: a row that is
// both takes the curriculum's.
const TEXT_PRECEDENCE = ['TB112', 'TBZ300'];

// The collections name an unknown poet by the source (诗经·周南, 汉乐府) or 佚名; the curriculum
// may name him otherwise: such poems are matched by their text alone.
const anonymous = (author) => (anonymousAuthor(author) ? '' : author);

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
// The rows stay where they are, one per poem. Returns the number of rows whose text changed;
// `placed` (a Map) receives row index → the famous poem it now reads as.
export function takeFamousTexts(rows, famous, placed = new Map()) {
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
      placed.set(ri, fi);
      if (text !== rows[ri].content) {
        rows[ri].content = text;
        changed++;
      }
      break;
    }
  }
  return changed;
}

// A row whose whole text is a famous poem's takes its title (悯农 for 古风二首 二, 送元二使安西 for
// 渭城曲), and its author and dynasty where the corpus knew no poet. Extracts and rows holding
// more than the poem keep their own. Returns the number of rows renamed.
// The curriculum dates by the half of the 南北朝 period; TB100 by the period.
const TB100_ERAS = new Map([['北朝', '南北朝'], ['南朝', '南北朝']]);

export function nameAsFamous(rows, famous) {
  let n = 0;
  for (const r of rows) {
    if (r.famous === undefined || r.src === 'school') continue;
    const f = famous[r.famous];
    if (r.content !== f.content) continue;
    const named = { title: f.title, author: r.author, dynasty: r.dynasty };
    if (anonymousAuthor(r.author) && f.author) {
      named.author = f.author;
      named.dynasty = TB100_ERAS.get(f.dynasty) ?? (f.dynasty || r.dynasty);
    }
    if (named.title !== r.title || named.author !== r.author || named.dynasty !== r.dynasty) n++;
    Object.assign(r, named);
  }
  return n;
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

// The famous poems no row holds, as rows of their own (one per poem: a poem of both tables once,
// in the curriculum's text).
export function famousRowsMissing(famous, placedFamous) {
  const out = [];
  const seen = new Set();
  const order = famous.map((_, i) => i).sort((a, b) =>
    TEXT_PRECEDENCE.indexOf(famous[a].table) - TEXT_PRECEDENCE.indexOf(famous[b].table) || a - b);
  const keyOf = (f) => `${anonymous(f.author)}\t${clauses(standardForms(f.content)).slice(0, 2).join('')}`;
  for (const fi of placedFamous) seen.add(keyOf(famous[fi]));
  for (const fi of order) {
    const f = famous[fi];
    const k = keyOf(f);
    if (seen.has(k)) continue;
    seen.add(k);
    out.push({ src: 'school', title: f.title, author: f.author, dynasty: f.dynasty ?? '', content: f.content, famous: fi });
  }
  return out;
}

// Poems of `anthology` ({author, content}) mark the rows that hold them: same poet, half of the
// anthology poem's clauses (two at least). The index is of the few anthology poems, not of the
// whole table. Returns the number of rows marked.
export function markAnthology(rows, anthology, name) {
  const index = new Map();
  const need = anthology.map((a, ai) => {
    const cs = [...new Set(clauses(standardForms(a.content)))];
    for (const c of cs) {
      const k = `${anonymous(textbookAuthor(a.author))}\t${c}`;
      index.set(k, [...(index.get(k) ?? []), ai]);
    }
    return Math.max(Math.min(2, cs.length), Math.ceil(cs.length / 2));
  });
  let n = 0;
  for (const r of rows) {
    const author = anonymous(r.author);
    const hits = new Map();
    for (const c of new Set(clauses(r.content))) {
      for (const ai of index.get(`${author}\t${c}`) ?? []) hits.set(ai, (hits.get(ai) ?? 0) + 1);
    }
    if ([...hits].some(([ai, h]) => h >= need[ai] && need[ai] > 0)) {
      if (!r.anthology) n++;
      r.anthology = name;
    }
  }
  return n;
}

function songci300(poetryDir) {
  const file = path.join(poetryDir, 'songci', '宋词三百首.json');
  if (!fs.existsSync(file)) return [];
  return JSON.parse(fs.readFileSync(file, 'utf8')).map((p) => ({ author: p.author ?? '', content: (p.paragraphs ?? []).join('\n') }));
}

// How many other poets hold a sentence first written in the row: row.quoted, the most over its
// sentences. The origin of a shared sentence is the one origin_order.mjs would credit.
export function countQuotes(rows, births) {
  for (const [s, list] of sharedSentences(rows)) {
    let origin = list[0];
    for (const i of list) if (originCompare(rows[i], rows[origin], s, births) < 0) origin = i;
    const others = new Set(list.map((i) => rows[i].author));
    others.delete(rows[origin].author);
    if (others.size > (rows[origin].quoted ?? 0)) rows[origin].quoted = others.size;
  }
}

// Everything the TB100 table holds, with FAME, as the embedded file and remote-db load it.
// Returns {rows, counts, dropped, report}: the rows, per collection those kept and left out, and
// the lines of the build report (cleaning, variant forms, FAME, credits). The school poems the
// corpora lack are added to the project's own corpus; a corpus of one's own (another poetryDir,
// as tests use) is taken as it is unless addSchoolPoems says otherwise.
export function prepareTb100({ cacheDir, poetryDir = defaultPoetryDir, famousFile = null, log = () => {},
  addSchoolPoems = poetryDir === defaultPoetryDir }) {
  const t0 = Date.now();
  const lap = (what) => log(`TB100: ${what} after ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  const loaded = loadTb100({ cacheDir, poetryDir, log });
  lap('rows read and cleaned');
  const { rows, dropped, removed, changes, fallbacks } = loaded;
  const report = [];
  report.push(`rows without verse left out (empty, marks only, lost words, no whole five- or seven-character clause): ${
    Object.values(removed).reduce((a, b) => a + b, 0)} (${Object.entries(removed).map(([k, n]) => `${k} ${n}`).join(', ')})`);
  report.push(`one-character authors given their full name: ${loaded.fullNames.rows} rows (${
    [...loaded.fullNames.map].map(([a, b]) => `${a}→${b}`).join(', ')})`);
  report.push(`全唐诗 poems that had lost lines, completed from 御定全唐诗: ${loaded.completed}`);
  report.push(`corpus typos mended (data/corpus_readings.tsv): ${mendReadings(rows)}`);
  // Of two copies, the one with a title of its own (自遣 rather than 绝句) stays.
  report.push(`duplicate rows (same author, same verse) dropped: ${
    dropDuplicates(rows, (r, kept) => isGenericTitle(kept.title) && !isGenericTitle(r.title))}`);
  // A copy dropped here still tells how another edition words the poem: its text is kept for the
  // readings of the row that stays.
  const copies = [];
  const keepCopy = (dropped, kept) => copies.push([kept, dropped.content]);
  report.push(`poems before 唐, of 金/辽 and of 宋末元初 that repeat another collection dropped: ${
    dropRepeats(rows, 'werneror', keepCopy)}`);
  report.push(`poets of 清末近现代初 left out (died after 1975, or dates unknown): ${loaded.notFree} poems`);
  for (const src of ['modern', 'mingqing', 'fengyansi', 'songpicked']) {
    report.push(`rows of ${src} that repeat another collection dropped: ${dropRepeats(rows, src, keepCopy)}`);
  }
  lap('duplicates dropped');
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
  const placed = new Map();
  const before = new Map(rows.map((r) => [r, r.content]));
  const changed = takeFamousTexts(rows, famous, placed);
  if (famous.length) log(`TB100: ${changed} rows take the text of db21.mdb's poems`);
  const added = addSchoolPoems ? famousRowsMissing(famous, new Set(placed.values())) : [];
  for (const [ri, fi] of placed) rows[ri].famous = fi;
  rows.push(...added);
  // Two rows that now read as one school poem (a 乐府 copy under another title) are one: the
  // one whose title is the school poem's stays.
  const namesIt = (r) => r.famous !== undefined && r.title.includes(baseTitle(famous[r.famous].title));
  report.push(`rows repeating a school poem after taking its text dropped: ${
    dropDuplicates(rows, (r, kept) => namesIt(r) && !namesIt(kept) ||
      namesIt(r) === namesIt(kept) && /歌辞/u.test(kept.title) && !/歌辞/u.test(r.title))}`);
  report.push(`rows taking the text of db21.mdb's poems: ${changed}; school poems no row held, added: ${added.length} (${
    added.map((r) => `${r.title}（${r.author}）`).join('、')})`);
  for (const r of rows) {
    if (r.famous === undefined) continue;
    r.member = true;
    r.memberFame = famous[r.famous].fame ?? 0;
  }
  const tbz300 = famous.filter((f) => f.table === 'TBZ300');
  // A corpus of one's own (a test's, a school's) need not hold the poems the hand-kept
  // readings name, nor rows made without the school texts (some readings are of those texts);
  // the project's own build must, so that the table cannot rot unnoticed.
  const strict = poetryDir === defaultPoetryDir && famous.length > 0;
  for (const line of addReadings(rows, { before, copies, otherTexts: loaded.otherTexts, tbz300, strict })) {
    report.push(line);
  }
  lap('readings found');
  const qianjia = loaded.qianjia.map((p) => ({ author: p.author, content: p.lines.join('\n') }));
  report.push(`rows of 宋词三百首: ${markAnthology(rows, songci300(poetryDir), '宋词三百首')}; of 千家诗: ${
    markAnthology(rows, qianjia, '千家诗')}`);
  let gushi = 0;
  for (const r of rows) {
    if (/^古诗十九首/u.test(r.title) && !r.anthology) {
      r.anthology = '古诗十九首';
      gushi++;
    }
  }
  report.push(`rows of 古诗十九首: ${gushi}`);
  lap('school poems and anthologies found');
  const births = loadBirthYears(poetryDir);
  countQuotes(rows, births);
  const hits = computeFame(ranks);
  rowFame(rows, hits);
  report.push(`FAME floor (top tenth of the hit counts): ${hits.floor}`);
  // Best known first (a stable sort keeps the collections' order among equals), then each
  // shared sentence's origin before the rows that repeat it.
  // The older poems first, then 明 and 清 (LATE_SOURCES), each part in credit order.
  rows.sort((a, b) => (LATE_SOURCES.has(a.src) ? 1 : 0) - (LATE_SOURCES.has(b.src) ? 1 : 0) || b.fame - a.fame);
  lap('FAME given');
  const cut = rows.findIndex((r) => LATE_SOURCES.has(r.src));
  const older = cut < 0 ? rows.slice() : rows.slice(0, cut);
  const later = cut < 0 ? [] : rows.slice(cut);
  const credits = orderForCredit(older, births, { withReadings: true });
  const laterCredits = orderForCredit(later, births, { withReadings: true });
  credits.changed += laterCredits.changed;
  for (const e of laterCredits.examples) credits.examples.push(e);
  rows.length = 0;
  for (const r of older) rows.push(r);
  for (const r of later) rows.push(r);
  lap('ordered for credit');
  report.push(`shared sentences credited to another poet than the FAME order credited them to: ${credits.changed}`);
  report.push(`rows that are a school poem or one of 唐诗三百首 as a whole, named as there: ${nameAsFamous(rows, famous)}`);
  // The best-known lines make the examples.
  credits.examples.sort((a, b) => b.now.fame - a.now.fame || (a.sentence < b.sentence ? -1 : 1));
  for (const e of credits.examples.slice(0, 20)) {
    report.push(`  ${e.sentence}: 《${e.was.title}》${e.was.author} → 《${e.now.title}》${e.now.author}`);
  }
  report.push('variant forms rewritten (variant → standard: count):');
  const table = corpusVariantTable();
  for (const [v, n] of [...changes].sort((a, b) => b[1] - a[1])) {
    report.push(`  ${v} → ${table.get(v)?.standard ?? '?'}\t${n}\t${table.get(v)?.from ?? ''}`);
  }
  for (const r of rows) r.readingsText = readingsValue(r);
  const counts = {};
  for (const r of rows) counts[r.src] = (counts[r.src] ?? 0) + 1;
  return { rows, counts, dropped, report };
}

const dataTable = (name) => path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../data', name);

// Every source of readings in turn (reading_sources.mjs, anthology_readings.mjs). `before` holds
// the rows' texts before the textbook's replaced them, `copies` [row, text of a dropped copy].
// Returns the lines of the build report: readings by source, and each 千家诗 poem with its readings.
export function addReadings(rows, { before = new Map(), copies = [], otherTexts = [], tbz300 = [], strict = true } = {}) {
  const counts = [];
  let n = 0;
  for (const [r, old] of before) if (old !== r.content) n += addAlignedReadings(r, old, '课本前的语料文本');
  counts.push(['the corpus text a school poem had before the textbook\'s', n]);
  const corpusReadings = readReadingTable(dataTable('corpus_readings.tsv'))
    .map((e) => ({ ...e, main: e.reading, reading: e.main }));
  counts.push(['data/corpus_readings.tsv', addTableReadings(rows, corpusReadings, 'corpus_readings', { lenient: true })]);
  const tang300 = readReadingTable(dataTable('tang300_readings.tsv')).map((e) => ({ ...e, main: e.reading, reading: e.main }));
  counts.push(['data/tang300_readings.tsv', addTableReadings(rows, tang300, 'tang300_readings', { lenient: true })]);
  counts.push(['data/hand_readings.tsv', addTableReadings(rows, readReadingTable(dataTable('hand_readings.tsv')), 'hand', { lenient: !strict })]);
  const byEdition = (name) => otherTexts.filter((p) => p.src === name);
  counts.push(['御定全唐诗', addEditionReadings(rows, byEdition('御定全唐诗'), '御定全唐诗', ['tang'])]);
  n = 0;
  for (const [r, text] of copies) n += addAlignedReadings(r, text, 'copies');
  n += addCopyReadings(rows);
  counts.push(['copies of one poem in different collections', n]);
  const anthologies = anthologyPoems(otherTexts, tbz300);
  const read = readAnthologies(rows, anthologies);
  counts.push(['千家诗, 唐诗三百首 and 宋词三百首 as chinese-poetry prints them', read.readings]);
  const report = ['readings by source (each counted where it was first found):'];
  for (const [what, k] of counts) report.push(`  ${what}: ${k}`);
  report.push(`anthology poems no row held closely enough, added as rows: ${read.added.length} (${
    read.added.map((r) => `${r.title}（${r.author}，${r.anthology}）`).join('、')})`);
  report.push('千家诗, poem by poem (the row it reads as, and its readings):');
  for (const e of read.perPoem.filter((x) => x.poem.anthology === '千家诗')) {
    const row = e.row ? `《${e.row.title}》${e.row.author}` : 'no row';
    const all = e.row?.readings ? [...e.row.readings].flatMap(([s, m]) => [...m.keys()].map((x) => `${s}→${x}`)) : [];
    report.push(`  《${e.poem.title}》${e.poem.author}: ${row}${e.added ? ', added as a row' : ''}${
      all.length ? `; ${all.join(' ')}` : ''}`);
  }
  return report;
}
