// Every text of db21.mdb must have a code page 936 form; the game keeps its texts in it.
// SPDX-License-Identifier: GPL-3.0-or-later
let gbkSet = null;

function buildSet() {
  const set = new Set();
  const dec = new TextDecoder('gbk');
  for (let b = 0x20; b < 0x7f; b++) set.add(String.fromCharCode(b));
  for (let lead = 0x81; lead <= 0xfe; lead++) {
    for (let trail = 0x40; trail <= 0xfe; trail++) {
      if (trail === 0x7f) continue;
      const ch = dec.decode(Uint8Array.of(lead, trail));
      if (ch.length === 1 && ch !== '\ufffd') set.add(ch);
    }
  }
  set.add('\r');
  set.add('\n');
  return set;
}

// Look-alikes that the sources use in place of a character code page 936 has.
const VARIANTS = new Map([
  ['\u30fb', '\u00b7'], // katakana middle dot → middle dot
  ['\u2027', '\u00b7'], // hyphenation point → middle dot
  ['\u22c5', '\u00b7'], // dot operator → middle dot
]);

export function toGbkForm(s) {
  let out = '';
  for (const ch of s) out += VARIANTS.get(ch) ?? ch;
  return out;
}

// The characters of s that code page 936 lacks (empty when s is fine).
export function nonGbkChars(s) {
  gbkSet ??= buildSet();
  const bad = [];
  for (const ch of s) if (!gbkSet.has(ch)) bad.push(ch);
  return bad;
}
