// The table TBZ300: 蘅塘退士's 313 poems in the order and with the titles of the fortunes-zh
// list, their texts from chinese-poetry's own 唐诗三百首 (checked there against 全唐诗), and the
// list's slips in names and titles mended.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { comparable, diffHunks, hunkContext, mendByVote } from './compare.mjs';
import { cleanCorpusLine, stripNotes } from './text_rules.mjs';

// Misspelt poets of the fortunes-zh list.
const AUTHOR_FIXES = new Map([
  ['韩翎', '韩翃'], ['沈全期', '沈佺期'], ['卢伦', '卢纶'], ['张藉', '张籍'], ['刘脊虚', '刘眘虚'],
]);
// Poems the list gives to the wrong poet, by title.
const AUTHOR_BY_TITLE = new Map([['已凉', '韩偓']]);
// The list's names for poets the textbooks and histories call otherwise.
const AUTHOR_NAMES = new Map([['邱为', '丘为'], ['僧皎然', '皎然']]);
// The two editions name some poets differently; these are the same person.
const SAME_POET = new Map([['丘为', '邱为'], ['李隆基', '唐玄宗'], ['皎然', '僧皎然'], ['佚名', '无名氏']]);

export function fixAuthor(title, author) {
  const fixed = AUTHOR_BY_TITLE.get(title) ?? AUTHOR_FIXES.get(author) ?? author;
  return AUTHOR_NAMES.get(fixed) ?? fixed;
}

// Titles as students learn the poems, keyed by the list's title and the poet: the list has
// older or shortened names (夜思, 草, 渭城曲) and calls 王之涣's 凉州词 出塞.
const SCHOOL_TITLES = new Map([
  ['夜思|李白', '静夜思'], ['草|白居易', '赋得古原草送别'], ['渭城曲|王维', '送元二使安西'],
  ['出塞|王之涣', '凉州词'], ['送孟浩然之广陵|李白', '黄鹤楼送孟浩然之广陵'],
  ['临洞庭上张丞相|孟浩然', '望洞庭湖赠张丞相'], ['破山寺后禅院|常建', '题破山寺后禅院'],
  ['行路难|李白', '行路难（其一）'],
]);

export function schoolTitle(title, author) {
  return SCHOOL_TITLES.get(`${title}|${author}`) ?? title;
}

// Where the verse of a poem begins when its edition opens with a prose preface that the
// comparison with 全唐诗 cannot find (both carry it): the first words of the verse.
const VERSE_STARTS = new Map([['石鱼湖上醉歌|元结', '石鱼湖似洞庭']]);

// Titles carry Chinese marks only; a preface left out of the text leaves the title too.
export function fixTitle(title) {
  return title.replace(/[・·]并序$/u, '').replace(/,/g, '，').replace(/\.$/u, '').replace(/\./g, '。')
    .replace(/[;]/g, '；').trim();
}

// chinese-poetry's 唐诗三百首, simplified by OpenCC; the small result is cached by the file's
// size and the OpenCC version.
export function readTang300Edition(poetryDir, cacheDir) {
  const file = path.join(poetryDir, 'mengxue', 'tangshisanbaishou.json');
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: run scripts/setup`);
  const raw = fs.readFileSync(file);
  const version = execFileSync('opencc', ['--version'], { encoding: 'utf8' });
  const key = crypto.createHash('sha256').update(raw).update(version).digest('hex').slice(0, 16);
  const cached = path.join(cacheDir, `tang300-edition-${key}.json`);
  if (fs.existsSync(cached)) return JSON.parse(fs.readFileSync(cached, 'utf8'));

  const poems = JSON.parse(raw.toString('utf8')).content.flatMap((group) =>
    group.content.map((p) => ({ title: p.chapter ?? '', part: p.subchapter ?? '', author: p.author ?? '',
      lines: p.paragraphs ?? [] })));
  fs.mkdirSync(cacheDir, { recursive: true });
  const tmp = `${cached}.${process.pid}`;
  try {
    fs.writeFileSync(`${tmp}.in`, JSON.stringify(poems));
    execFileSync('opencc', ['-c', 't2s.json', '-i', `${tmp}.in`, '-o', tmp], { stdio: 'inherit' });
    const simplified = JSON.parse(fs.readFileSync(tmp, 'utf8'));
    if (simplified.length !== poems.length) throw new Error('OpenCC changed the 唐诗三百首 edition');
    fs.renameSync(tmp, cached);
    return simplified;
  } finally {
    fs.rmSync(`${tmp}.in`, { force: true });
    fs.rmSync(tmp, { force: true });
  }
}

// Share of characters two texts have in common (as multisets): robust against the dropped,
// added and wrong characters that defeat a comparison by position.
export function likeness(a, b) {
  const count = new Map();
  for (const ch of a) count.set(ch, (count.get(ch) ?? 0) + 1);
  let common = 0;
  for (const ch of b) {
    const n = count.get(ch) ?? 0;
    if (n > 0) {
      common++;
      count.set(ch, n - 1);
    }
  }
  return (2 * common) / (a.length + b.length || 1);
}

// The comparable characters of a corpus poem, worked out once.
const comparableOf = new WeakMap();
function comparableOnce(p) {
  if (!comparableOf.has(p)) comparableOf.set(p, comparable(p.lines));
  return comparableOf.get(p);
}

// A poet's names in the corpora: the name given and the other name the editions use.
export function poetNames(author) {
  const other = SAME_POET.get(author) ?? [...SAME_POET].find(([, b]) => b === author)?.[0];
  return other ? [author, other] : [author];
}

function samePoet(a, b) {
  return a === b || SAME_POET.get(a) === b || SAME_POET.get(b) === a;
}

// The poem of `candidates` by the same poet whose text is most like `lines`; a preface on our
// side is no obstacle, since its characters only lower the score of every candidate alike.
export function closest(author, lines, candidates, least = 0.6) {
  const ours = comparable(lines);
  let best = null;
  let score = least;
  for (const c of candidates) {
    if (author !== null && !samePoet(author, c.author)) continue;
    const theirs = comparableOnce(c);
    // Two texts of very different length are not one poem; this spares most comparisons.
    if (Math.abs(theirs.length - ours.length) > Math.max(theirs.length, ours.length) * 0.6) continue;
    const s = likeness(ours, theirs);
    if (s > score) {
      best = c;
      score = s;
    }
  }
  return best;
}

// data/tang300_readings.tsv: [{title, author, found, reading, reason}].
export function readTang300Readings(file) {
  const out = [];
  let header = null;
  for (const line of fs.readFileSync(file, 'utf8').split(/\r?\n/)) {
    if (line.trim() === '' || line.startsWith('#')) continue;
    const cells = line.split('\t').map((c) => c.trim());
    if (!header) {
      header = cells;
      continue;
    }
    const r = Object.fromEntries(header.map((h, k) => [h, cells[k] ?? '']));
    if (!r.title || !r.found || !r.reading || !r.reason) throw new Error(`${file}: incomplete line "${line}"`);
    out.push(r);
  }
  return out;
}

function applyReadings(title, author, lines, readings) {
  let out = lines;
  for (const r of readings) {
    if (r.title !== title || r.author !== author) continue;
    const at = out.findIndex((l) => l.includes(r.found));
    if (at < 0) throw new Error(`唐诗三百首《${title}》: "${r.found}" not found (data/tang300_readings.tsv)`);
    out = out.map((l, k) => (k === at ? l.replace(r.found, r.reading) : l));
  }
  return out;
}

// Rows {title, author, lines, from} in the list's order. `listed`: the fortunes-zh poems;
// `edition`: chinese-poetry's 唐诗三百首; `tang`: 全唐诗 poems of the same poets, to compare with.
export function buildTang300({ listed, edition, tang = [], readings = [], report = () => {} }) {
  const byAuthor = new Map();
  for (const p of tang) {
    if (!byAuthor.has(p.author)) byAuthor.set(p.author, []);
    byAuthor.get(p.author).push(p);
  }
  const taken = new Set();
  return listed.map((p, i) => {
    const author = fixAuthor(fixTitle(p.title), p.author);
    const title = schoolTitle(fixTitle(p.title), author);
    const body = p.lines.map((l) => l.trim()).filter((l) => l !== '');
    const free = edition.filter((e) => !taken.has(e));
    // The edition gives a few poems to another poet (渡汉江); a near-identical text still counts.
    const hit = closest(author, body, free) ?? closest(null, body, free, 0.85);
    const poetsPoems = [...(byAuthor.get(author) ?? []), ...(byAuthor.get(SAME_POET.get(author)) ?? [])];
    const inTang = closest(author, body, poetsPoems);
    let lines;
    let from;
    if (hit) {
      taken.add(hit);
      lines = hit.lines;
      from = `唐诗三百首 ${hit.author}《${hit.part || hit.title}》`;
    } else if (inTang) {
      lines = inTang.lines;
      from = `全唐诗 ${inTang.author}《${inTang.title}》`;
    } else {
      lines = body;
      from = 'fortunes-zh';
    }
    lines = stripNotes(lines).map(cleanCorpusLine).filter((l) => l !== '');
    // A preface the edition keeps in front of the verse (在狱咏蝉) is not part of the poem: the
    // verse begins at the line where the same poet's 全唐诗 text of it begins.
    const keys = lines.map((l) => comparable([l]).join(''));
    for (const p of inTang ? [inTang] : poetsPoems) {
      const start = comparable(p.lines).slice(0, 5).join('');
      const at = start.length === 5 ? keys.findIndex((k) => k.startsWith(start)) : -1;
      if (at > 0 && closest(null, lines.slice(at), [p], 0.8)) {
        report(`${i + 1}\t${title}\t${author}\t${from}\tpreface left out\t${lines.slice(0, at).join('').slice(0, 20)}…`);
        lines = lines.slice(at);
        break;
      }
    }
    // Where fortunes-zh and 全唐诗 agree against the edition, the edition has the slip.
    if (hit && inTang) {
      const mended = mendByVote(lines, body.map(cleanCorpusLine), stripNotes(inTang.lines).map(cleanCorpusLine));
      lines = mended.lines;
      for (const h of mended.taken) report(`${i + 1}\t${title}\t${author}\t${from}\tmended\t[${h.ours}|${h.theirs}]`);
    }
    lines = applyReadings(title, author, lines, readings);
    const verseStart = VERSE_STARTS.get(`${title}|${author}`);
    if (verseStart) {
      const at = lines.findIndex((l) => comparable([l]).join('').startsWith(verseStart));
      if (at < 0) throw new Error(`唐诗三百首《${title}》: no line begins with ${verseStart}`);
      if (at > 0) {
        report(`${i + 1}\t${title}\t${author}\t${from}\tpreface left out\t${lines.slice(0, at).join('').slice(0, 20)}…`);
        lines = lines.slice(at);
      }
    }
    const ours = comparable(lines);
    const others = [['fortunes-zh', body]];
    if (inTang && !from.startsWith('全唐诗')) others.push([`全唐诗《${inTang.title}》`, inTang.lines]);
    for (const [name, text] of others) {
      const theirs = comparable(text);
      // A preface on the other side is a block in front, not a difference of the poem.
      const hunks = diffHunks(ours, theirs).filter((h) => !(h.at === 0 && h.ours === '' && [...h.theirs].length > 12));
      for (const h of hunks) report(`${i + 1}\t${title}\t${author}\t${from}\t${name}\t${hunkContext(ours, h)}`);
    }
    return { title, author, lines, from };
  });
}
