// Compares two versions of a poem character by character, on their Chinese characters in the
// standard forms, so that punctuation and variant forms never count as a difference.
// SPDX-License-Identifier: GPL-3.0-or-later
import { hanKey, standardForms } from './text_rules.mjs';

export function comparable(lines) {
  return [...hanKey(standardForms(lines.join('')))];
}

// The places where b differs from a, as {at, ours, theirs} (at: index in a; ours or theirs may
// be empty for a character only one side has), from a longest common subsequence of the two.
export function diffHunks(a, b) {
  const x = typeof a === 'string' ? [...a] : a;
  const y = typeof b === 'string' ? [...b] : b;
  const n = x.length;
  const m = y.length;
  const w = m + 1;
  const len = new Uint16Array((n + 1) * w);
  for (let i = n - 1; i >= 0; i--) {
    for (let j = m - 1; j >= 0; j--) {
      len[i * w + j] = x[i] === y[j] ? len[(i + 1) * w + j + 1] + 1
        : Math.max(len[(i + 1) * w + j], len[i * w + j + 1]);
    }
  }
  const hunks = [];
  let cur = null;
  const flush = () => {
    if (cur) hunks.push(cur);
    cur = null;
  };
  let i = 0;
  let j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && x[i] === y[j]) {
      flush();
      i++;
      j++;
    } else if (j < m && (i === n || len[i * w + j + 1] >= len[(i + 1) * w + j])) {
      cur ??= { at: i, ours: '', theirs: '' };
      cur.theirs += y[j++];
    } else {
      cur ??= { at: i, ours: '', theirs: '' };
      cur.ours += x[i++];
    }
  }
  flush();
  return hunks;
}

// A hunk with a few characters of our text around it, so that a reader finds the place.
export function hunkContext(a, h, around = 3) {
  const x = typeof a === 'string' ? [...a] : a;
  const before = x.slice(Math.max(0, h.at - around), h.at).join('');
  const after = x.slice(h.at + [...h.ours].length, h.at + [...h.ours].length + around).join('');
  return `${before}[${h.ours}|${h.theirs}]${after}`;
}

const isHan = (ch) => hanKey(ch) !== '';

// Settles the places where `lines` and `second` differ by a third witness: where the witness
// reads as `second` does (with two characters of context on each side) and not as `lines`,
// the second reading is taken. Returns the mended lines and the hunks taken.
export function mendByVote(lines, second, witness) {
  const ours = comparable(lines);
  const judge = comparable(witness).join('');
  const taken = [];
  const hunks = diffHunks(ours, comparable(second));
  for (const h of hunks) {
    const len = [...h.ours].length;
    const before = ours.slice(Math.max(0, h.at - 2), h.at).join('');
    const after = ours.slice(h.at + len, h.at + len + 2).join('');
    if (before.length + after.length < 2) continue;
    if (judge.includes(before + h.theirs + after) && !judge.includes(before + h.ours + after)) taken.push(h);
  }
  if (taken.length === 0) return { lines, taken };
  // Patch the lines from the back, so that earlier positions stay valid.
  const out = lines.map((l) => [...l]);
  const where = [];
  out.forEach((chars, li) => chars.forEach((ch, ci) => {
    if (isHan(ch)) where.push([li, ci]);
  }));
  for (const h of [...taken].sort((a, b) => b.at - a.at)) {
    const len = [...h.ours].length;
    if (len > 0) {
      const [li, ci] = where[h.at];
      const [lj, cj] = where[h.at + len - 1];
      if (li !== lj) continue; // a change across a line break is left for a reader
      out[li].splice(ci, cj - ci + 1, ...h.theirs);
    } else {
      const [li, ci] = h.at < where.length ? where[h.at] : [out.length - 1, out[out.length - 1].length];
      out[li].splice(ci, 0, ...h.theirs);
    }
  }
  return { lines: out.map((c) => c.join('')), taken };
}
