// Poets as the textbooks name them. The corpora spell some names their own way (陶潜, 两汉乐府),
// leave an unknown poet blank or call him 无名氏, and one edition cut names with a rare character
// down to the family name ("向" for 向子諲).
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import path from 'node:path';

// The names the textbooks use.
export const TEXTBOOK_NAMES = new Map([
  ['陶潜', '陶渊明'],
  ['两汉乐府', '汉乐府'],
  ['乐府古辞', '汉乐府'],
  ['作者未详', '佚名'],
  ['无名氏', '佚名'],
  ['阙名', '佚名'],
  ['失名', '佚名'],
  ['', '佚名'],
  ['缺名', '佚名'],
  ['无名', '佚名'],
  // A note of the edition in place of the poet: made by imperial order, with others.
  ['牛弘等奉诏作', '牛弘'],
  // 全唐诗 files the rulers of 南唐 under their temple names.
  ['后主煜', '李煜'],
  ['中主璟', '李璟'],
  ['南唐嗣主李璟', '李璟'],
  ['南唐先主李昪', '李昪'],
]);

// Poets of 五代 that 全唐诗 files under 唐; the textbooks date them 五代.
const FIVE_DYNASTIES = new Set(['李煜', '李璟', '李昪', '冯延巳']);

// The row's dynasty as the textbooks give it, for the poet as textbookAuthor names him.
export function textbookDynasty(author, dynasty) {
  return dynasty === '唐' && FIVE_DYNASTIES.has(author) ? '五代' : dynasty;
}

// Authors that name no poet: such poems are matched by their text alone.
export function anonymousAuthor(author) {
  return author === '' || author === '佚名' || author === '无名氏' || author.startsWith('诗经') ||
    author.endsWith('乐府') || author.endsWith('民歌');
}

// The section of the 诗经 a poem is in, as the textbooks cite it: 国风 and 颂 by their part
// (诗经·周南, 诗经·周颂), 小雅 and 大雅 by themselves.
export function shijingSource(chapter, section) {
  if ((chapter === '国风' || chapter === '颂') && section) return `诗经·${section}`;
  return chapter ? `诗经·${chapter}` : '诗经';
}

// Full names for the one-character authors of a collection: the one name of its author list that
// starts with that character and holds no poem of the collection under it. `names` is the
// collection's author list, `used` the authors its poems carry.
export function fullNames(names, used) {
  const out = new Map();
  const singles = new Set(names.filter((n) => [...n].length === 1));
  for (const s of singles) {
    const candidates = [...new Set(names.filter((n) => n.startsWith(s) && [...n].length > 1 && /^\p{Script=Han}+$/u.test(n) &&
      !/[妾氏女妻姬妓奴]$/u.test(n) &&
      !used.has(n)))];
    if (candidates.length === 1) out.set(s, candidates[0]);
  }
  return out;
}

// The authors list of the 宋词 collection (author.song.json), simplified names as they come.
export function songciAuthorNames(poetryDir) {
  const file = path.join(poetryDir, 'songci', 'author.song.json');
  if (!fs.existsSync(file)) return [];
  return JSON.parse(fs.readFileSync(file, 'utf8')).map((a) => String(a.name ?? '').trim());
}

// The row's author as the textbooks give it; `fullName` maps cut names to whole ones.
export function textbookAuthor(author, fullName = new Map()) {
  // 无名氏《张协状元》: the unknown poet of a named play.
  const a = (fullName.get(author) ?? author).replace(/^无名氏《.*》$/u, '无名氏');
  return TEXTBOOK_NAMES.get(a) ?? a;
}
