// FAME of the rows of TB100, from signals that survive generic titles (the method and its figures
// are in data/fame.md):
// - the anthologies a learner meets: the curriculum and 唐诗三百首 at the top, 宋词三百首, 千家诗
//   and 古诗十九首 above the floor;
// - how many later poets borrow a line first written in the row;
// - the search-hit counts of a title and author, only where that title names one poem.
// A fragment, a 集句 or a row with lost words never rises to the floor.
// SPDX-License-Identifier: GPL-3.0-or-later
import { fameKey } from './fame.mjs';
import { gameSentences } from './text_clean.mjs';
import { baseTitle } from './text_rules.mjs';

export const TOP_BAND = 9000; // curriculum and 唐诗三百首: TOP_BAND..10000
export const MAX_FAME = 10000;

// Titles that name no single poem: fragments and untitled poems.
const GENERIC = new Set(['句', '断句', '残句', '佚句', '失题', '无题', '缺题', '阙题', '杂诗', '绝句', '诗', '题', '偶题', '偶成',
  '杂咏', '杂兴', '逸句', '联句', '']);
// Titles of 集句 and of pieces only quoted by others.
const JUNK_TITLE = /集句|集古|集杜|集唐|^句[（(]?|^断句|^残句|^佚句|^逸句|^存目/u;

export function isGenericTitle(title) {
  return GENERIC.has(baseTitle(title));
}

// A row that must stay below the floor: a fragment, a 集句, lost words, or too little verse.
export function isJunk(row) {
  if (JUNK_TITLE.test(row.title) || isGenericTitle(row.title) && gameSentences(row.content).length < 4) return true;
  if (/□|……/u.test(row.content)) return true;
  return gameSentences(row.content).length < 2;
}

// FAME of a line borrowed by `q` later poets: from the floor (three) to the band of the school
// poems (a hundred and more).
export function quoteFame(q, floor) {
  if (q < 3) return 0;
  const share = Math.min(1, Math.log10(q / 3) / Math.log10(100 / 3));
  return Math.round(floor + (TOP_BAND - 1 - floor) * share);
}

// Gives each row (with .member for the curriculum and 唐诗三百首, .anthology for the other
// anthologies, .quoted for the number of later poets borrowing its lines) its FAME.
// `hits` is computeFame's {fame, floor}.
export function rowFame(rows, { fame: hits, floor }) {
  const perTitle = new Map();
  for (const r of rows) {
    const k = fameKey(r.author, r.title);
    perTitle.set(k, (perTitle.get(k) ?? 0) + 1);
  }
  for (const r of rows) {
    const k = fameKey(r.author, r.title);
    const own = !isGenericTitle(r.title) && perTitle.get(k) === 1 ? hits.get(k) ?? 0 : 0;
    let v = Math.max(own, quoteFame(r.quoted ?? 0, floor));
    if (r.member) {
      v = TOP_BAND + Math.round(((MAX_FAME - TOP_BAND) * Math.max(0, Math.max(own, r.memberFame ?? 0) - floor)) /
        Math.max(1, MAX_FAME - floor));
      v = Math.min(MAX_FAME, Math.max(TOP_BAND, v));
    } else {
      if (r.anthology) v = Math.max(v, floor + 1);
      v = Math.min(v, TOP_BAND - 1);
      if (isJunk(r)) v = Math.min(v, floor - 1);
    }
    r.fame = Math.max(0, v);
  }
  return rows;
}
