// Poems of the 全唐诗 corpus that lost their last lines (杜甫's 绝句二首 二 ends after 山青花欲燃,
// 张籍's 节妇吟 after its first half) get them back from 御定全唐诗, the other edition in the
// corpus package. A poem is completed only from a poem of the same poet and the same title (a
// set of poems under one title, 绝句二首, gives each of its poems), whose text holds every clause
// of the short one in the same order, beginning with its first, and more after.
// SPDX-License-Identifier: GPL-3.0-or-later

const BREAK = /[，。？！；：、,.?!;:]/u;

function clauseList(text) {
  return text
    .split(BREAK)
    .map((c) => c.replace(/\s+/gu, ''))
    .filter((c) => c !== '');
}

// The corpus numbers the poems of a set after a space (绝句二首 二); the edition keeps the set's
// title once.
function setTitle(title) {
  return title.replace(/\s+[一二三四五六七八九十百]+$/u, '').replace(/\s+/gu, '');
}

// A poem's text as lines of the corpus' kind: one sentence (up to its 。？！) a line.
function asLines(text) {
  return (text.match(/[^。？！]+[。？！]?/gu) ?? []).map((l) => l.trim()).filter((l) => l !== '');
}

// True when every clause of `short` is found in `long`, in order, the first at the start.
function holdsInOrder(long, short) {
  if (long[0] !== short[0]) return false;
  let at = 0;
  for (const c of short) {
    while (at < long.length && long[at] !== c) at++;
    if (at === long.length) return false;
    at++;
  }
  return true;
}

const DIGITS = new Map([...'一二三四五六七八九'].map((d, i) => [d, i + 1]));

// The number a set's title gives its poems (绝句二首: 2, 拟古诗十二首: 12), or 0.
export function setSize(title) {
  const m = /([一二三四五六七八九十]+)首/u.exec(title);
  if (!m) return 0;
  const [tens, ones] = m[1].includes('十') ? m[1].split('十') : ['', m[1]];
  return (m[1].includes('十') ? (DIGITS.get(tens) ?? 1) * 10 : 0) + (DIGITS.get(ones) ?? 0);
}

const FRAGMENT = /^(句|断句|残句|佚句|逸句)/u;

// Completes `poems` ({src, author, title, lines}) of the 全唐诗 source from `edition` (the
// simplified 御定全唐诗, {author, title, lines}). A poem numbered in a set (绝句二首 二) is
// looked for among the set's poems only where the edition has one paragraph a poem; a fragment
// (句) and a text the edition itself breaks off are never taken. Returns the number of poems
// completed.
export function completeTruncated(poems, edition, src = 'tang') {
  const byKey = new Map();
  const add = (key, lines) => {
    const text = lines.join('');
    // Whole sentences only, and nothing but the poem (no titles or notes of the edition).
    if (!/[。？！]$/u.test(text) || /[《》（）()[\]]/u.test(text)) return;
    const list = byKey.get(key) ?? [];
    list.push({ lines, clauses: clauseList(text) });
    byKey.set(key, list);
  };
  for (const e of edition) {
    const title = setTitle(e.title);
    const n = setSize(e.title);
    if (n > 1 && e.lines.length === n) {
      for (const para of e.lines) add(`set\t${e.author}\t${title}`, asLines(para));
    } else if (n === 0) {
      add(`one\t${e.author}\t${title}`, e.lines.flatMap(asLines));
    }
  }
  let count = 0;
  for (const p of poems) {
    if (p.src !== src || FRAGMENT.test(p.title)) continue;
    const mine = clauseList(p.lines.join(''));
    if (mine.length === 0) continue;
    const numbered = /\s[一二三四五六七八九十百]+$/u.test(p.title);
    const candidates = byKey.get(`${numbered ? 'set' : 'one'}\t${p.author}\t${setTitle(p.title)}`) ?? [];
    // The edition has the poem as the corpus has it: nothing lost.
    if (candidates.some((c) => c.clauses.join('|') === mine.join('|'))) continue;
    const found = candidates.filter((c) => c.clauses.length > mine.length && holdsInOrder(c.clauses, mine));
    // Two different texts that hold it: which one the poem was is not known.
    if (new Set(found.map((c) => c.lines.join(''))).size !== 1) continue;
    p.lines = found[0].lines;
    count++;
  }
  return count;
}
