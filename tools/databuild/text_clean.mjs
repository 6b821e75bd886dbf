// A corpus poem as a reader sees it: the editors' notes, note marks and composition codes of the
// old editions leave the text, a clause with a lost character stops being a sentence, and the
// game's own sentence cutting tells whether any verse is left.
// SPDX-License-Identifier: GPL-3.0-or-later

// What the game cuts sentences at (its one-byte and two-byte breaks); every other character but
// the remaining ASCII ones counts towards a sentence's length.
const BREAKS = new Set([...'\t\n\r !,.:;?、。·…“”！（），４５：；？']);
const LOST = '□';

// The five- and seven-character sentences the game cuts from a text.
export function gameSentences(text) {
  const out = [];
  let clause = '';
  let n = 0;
  const close = () => {
    if (n === 5 || n === 7) out.push(clause);
    clause = '';
    n = 0;
  };
  for (const ch of text) {
    if (BREAKS.has(ch)) close();
    else if (ch.codePointAt(0) >= 0x80) {
      clause += ch;
      n++;
    }
  }
  close();
  return out;
}

// Removes bracketed runs, innermost first, so that a note holding a note goes as a whole. A note
// may run over line ends; one left open at the end of the poem (（按…) runs to the end.
function dropNotes(text) {
  let s = text;
  for (let i = 0; i < 4; i++) {
    const t = s.replace(/[(（][^()（）]*[)）]/gu, '');
    if (t === s) break;
    s = t;
  }
  s = s.replace(/[(（]按[\s\S]*$/u, '');
  return s.replace(/[()（）]/gu, '');
}

// The text of a poem's lines without editors' additions. Returns the lines, tidied: no spaces,
// and each ending in a clause mark.
export function cleanPoemLines(lines) {
  let s = lines.join('\n');
  s = s.replace(/〖[^〗\n]{0,8}〗/gu, ''); // note numbers 〖1〗 and "omitted" marks 〖略〗
  s = s.replace(/\{[^{}\n]{0,12}\}/gu, LOST); // a character the edition could only describe
  s = s.replace(/\[(?:[0-9一二三四五六七八九十]+|注[^\]]*)\]/gu, ''); // note numbers [一]
  s = s.replace(/\[([^\][\n]{1,2})\]/gu, '$1'); // a character an editor supplied: it is the text
  s = s.replace(/【[^】\n]*】/gu, '');
  s = dropNotes(s);
  s = s.replace(/[\]\[【】〖〗{}]/gu, '');
  return s
    .split('\n')
    // An editor's note without brackets runs from 按： to the end of its line.
    .map((l) => l.replace(/\s+/gu, '').replace(/按[：:].*$/u, ''))
    .filter((l) => /[^\p{P}\p{S}\p{Z}]/u.test(l) || l.includes(LOST))
    .map((l) => (BREAKS.has([...l].pop()) ? l : `${l}。`));
}

// A clause holding a lost character (□) can never be typed: it becomes "……" so that the game
// cuts no sentence from it, and the reader still sees that words are missing there.
export function maskLostClauses(line) {
  if (!line.includes(LOST)) return line;
  let out = '';
  let clause = '';
  const flush = () => {
    out += clause.includes(LOST) ? '……' : clause;
    clause = '';
  };
  for (const ch of line) {
    if (BREAKS.has(ch)) {
      flush();
      out += ch;
    } else clause += ch;
  }
  flush();
  // Two masked clauses in a row read as one gap.
  return out.replace(/……(?:[，、；：]……)+/gu, '……');
}

// Whether a poem still has verse: at least one whole five- or seven-character sentence.
export const hasVerse = (content) => gameSentences(content).length > 0;
