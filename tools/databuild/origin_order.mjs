// The order of TB100. The game credits a sentence to the first row that holds it, so among rows
// sharing a sentence the origin must come first: a school poem or one of 唐诗三百首, else the
// poem of the earliest poet (dynasty, then birth year), a quoting poem (集句, 和/次韵, a title
// that quotes the line) after the poem it quotes. Everything else keeps the FAME order.
// SPDX-License-Identifier: GPL-3.0-or-later
import { gameSentences } from './text_clean.mjs';

// Dynasties from the earliest; one not listed goes last.
export const DYNASTY_ORDER = ['先秦', '秦', '汉', '魏晋', '晋', '南北朝', '北朝', '南朝', '隋', '唐', '五代', '宋', '辽', '金',
  '元', '明', '清'];
const dynastyRank = (d) => {
  const i = DYNASTY_ORDER.indexOf(d);
  return i < 0 ? DYNASTY_ORDER.length : i;
};

// Titles of poems made of, or answering, other poems' lines.
const QUOTING_TITLE = /集句|集古|集杜|集唐|集李|集陶|檃括|隐括|次韵|用韵|和韵|依韵|追和|奉和|酬和|唱和|^和|效.*体|拟/u;

export function quotes(row, sentence) {
  return QUOTING_TITLE.test(row.title) || row.title.includes(sentence) || row.title.includes(sentence.slice(0, 4));
}

// Compares two holders of `sentence`: negative when a is the better origin.
export function originCompare(a, b, sentence, births) {
  return (b.member ? 1 : 0) - (a.member ? 1 : 0) ||
    (b.anthology ? 1 : 0) - (a.anthology ? 1 : 0) ||
    (quotes(a, sentence) ? 1 : 0) - (quotes(b, sentence) ? 1 : 0) ||
    dynastyRank(a.dynasty) - dynastyRank(b.dynasty) ||
    (births.get(a.author) ?? Infinity) - (births.get(b.author) ?? Infinity) ||
    (b.fame ?? 0) - (a.fame ?? 0);
}

// The sentences of a row the game accepts: its own and, withReadings, their readings.
function heldSentences(row, withReadings) {
  const own = new Set(gameSentences(row.content));
  if (withReadings && row.readings) for (const m of row.readings.values()) for (const r of m.keys()) own.add(r);
  return own;
}

// The sentences that more than one row holds: sentence → row indices.
export function sharedSentences(rows, { withReadings = false } = {}) {
  const first = new Map();
  const shared = new Map();
  rows.forEach((r, i) => {
    for (const s of heldSentences(r, withReadings)) {
      const f = first.get(s);
      if (f === undefined) first.set(s, i);
      else {
        let list = shared.get(s);
        if (!list) shared.set(s, (list = [f]));
        list.push(i);
      }
    }
  });
  return shared;
}

// Puts rows (already in FAME order) in credit order, in place. Returns {changed, examples}: the
// shared sentences now credited to another poet than the FAME order credited them to.
export function orderForCredit(rows, births = new Map(), { passes = 6, withReadings = false } = {}) {
  const shared = sharedSentences(rows, { withReadings });
  const fameFirst = new Map();
  for (const [s, list] of shared) fameFirst.set(s, list[0]);
  const key = rows.map((_, i) => i);
  const byRow = rows.map((r) => r);
  for (let pass = 0; pass < passes; pass++) {
    let moved = 0;
    for (const [s, list] of shared) {
      let origin = list[0];
      let firstKey = key[list[0]];
      for (const i of list) {
        if (originCompare(byRow[i], byRow[origin], s, births) < 0) origin = i;
        if (key[i] < firstKey) firstKey = key[i];
      }
      if (key[origin] > firstKey) {
        key[origin] = firstKey - 1e-7 * (1 + pass);
        moved++;
      }
    }
    if (moved === 0) break;
  }
  const order = rows.map((_, i) => i).sort((a, b) => key[a] - key[b] || a - b);
  const firstAfter = new Map();
  const place = new Array(rows.length);
  order.forEach((i, at) => (place[i] = at));
  for (const [s, list] of shared) {
    let best = list[0];
    for (const i of list) if (place[i] < place[best]) best = i;
    firstAfter.set(s, best);
  }
  const examples = [];
  let changed = 0;
  for (const [s, was] of fameFirst) {
    const now = firstAfter.get(s);
    if (rows[now].author !== rows[was].author) {
      changed++;
      examples.push({ sentence: s, was: rows[was], now: rows[now] });
    }
  }
  const sorted = order.map((i) => rows[i]);
  sorted.forEach((r, i) => (rows[i] = r));
  return { changed, examples };
}
