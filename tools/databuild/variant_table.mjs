// The variant forms of the corpus (隠, 疎, 粧…) and the standard forms students type (隐, 疏, 妆).
// The table is OpenCC's variant dictionaries read with opencc_dict, plus the hand-kept pairs of
// data/variant_forms.tsv: a character outside GB 2312 that a dictionary pairs with one whose
// simplified form is inside it is a variant of that form. Characters of GB 2312 are never
// changed: they are the standard set itself.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { readVariantForms } from './text_rules.mjs';

const OPENCC_DIR = '/usr/share/opencc';
export const VARIANT_DICTIONARIES = ['JPVariants', 'JPVariantsRev', 'JPShinjitaiCharacters', 'TWVariants',
  'TWVariantsRev', 'HKVariants', 'HKVariantsRev'];

let gb2312 = null;
// The 6,763 characters of GB 2312 (rows 16 to 87 of the standard, bytes B0A1..F7FE in GBK).
export function inGb2312(ch) {
  if (!gb2312) {
    gb2312 = new Set();
    const dec = new TextDecoder('gbk');
    for (let lead = 0xb0; lead <= 0xf7; lead++) {
      for (let trail = 0xa1; trail <= 0xfe; trail++) {
        const c = dec.decode(Uint8Array.of(lead, trail));
        if (c.length === 1 && c !== '\ufffd') gb2312.add(c);
      }
    }
  }
  return gb2312.has(ch);
}

// The pairs of OpenCC's variant dictionaries, [a, b] for each "a<TAB>b…" entry of one character.
export function readOpenccPairs(dir = OPENCC_DIR) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'opencc-dict-'));
  const pairs = [];
  try {
    for (const name of VARIANT_DICTIONARIES) {
      const file = path.join(dir, `${name}.ocd2`);
      if (!fs.existsSync(file)) continue;
      const out = path.join(tmp, `${name}.txt`);
      execFileSync('opencc_dict', ['-i', file, '-o', out, '-f', 'ocd2', '-t', 'text']);
      for (const line of fs.readFileSync(out, 'utf8').split('\n')) {
        const [a, rest] = line.split('\t');
        if (!a || !rest || [...a].length !== 1) continue;
        for (const b of rest.split(' ')) if ([...b].length === 1 && b !== a) pairs.push([a, b, name]);
      }
    }
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  return pairs;
}

// variant → {standard, from} from the dictionary pairs; `simplify` maps a list of characters to
// their simplified forms (OpenCC t2s).
export function variantTable(pairs, simplify, handPairs = readVariantForms()) {
  const table = new Map();
  const partners = [...new Set(pairs.flatMap(([a, b]) => [a, b]))];
  const simplified = simplify(partners);
  const simple = new Map(partners.map((c, i) => [c, simplified[i]]));
  const consider = (v, s, from) => {
    // A traditional form (OpenCC simplifies it) is the simplifier's business, not a variant.
    if (inGb2312(v) || table.has(v) || (simple.get(v) ?? v) !== v) return;
    const std = simple.get(s) ?? s;
    if ([...std].length === 1 && std !== v && inGb2312(std)) table.set(v, { standard: std, from });
  };
  for (const [a, b, from] of pairs) {
    consider(a, b, from);
    consider(b, a, from);
  }
  // The hand-kept pairs win: they are read against the textbooks.
  for (const [v, s] of handPairs) if ([...v].length === 1) table.set(v, { standard: s, from: 'data/variant_forms.tsv' });
  return table;
}

let memo = null;
function simplifyChars(chars) {
  const out = execFileSync('opencc', ['-c', 't2s.json'], { input: chars.join('\n') + '\n', encoding: 'utf8' }).split('\n');
  return chars.map((c, i) => out[i] || c);
}

// The table of this machine's OpenCC and data/variant_forms.tsv (made once per process).
export function corpusVariantTable() {
  if (!memo) {
    const pairs = readOpenccPairs();
    memo = variantTable(pairs, simplifyChars);
  }
  return memo;
}

// Rewrites the variant forms of s, counting each change in `counts` (variant → number).
export function toStandardForms(s, table, counts = null) {
  let out = '';
  for (const ch of s) {
    const hit = table.get(ch);
    if (hit) {
      out += hit.standard;
      if (counts) counts.set(ch, (counts.get(ch) ?? 0) + 1);
    } else out += ch;
  }
  return out;
}
