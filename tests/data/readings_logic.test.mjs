// Unit tests of the readings of TB100 and of the late collections, run with `node --test`.
// SPDX-License-Identifier: GPL-3.0-or-later
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { anthologyPoems, readAnthologies } from '../../tools/databuild/anthology_readings.mjs';
import { dropRepeats } from '../../tools/databuild/corpus_db.mjs';
import { keepFreePoems } from '../../tools/databuild/modern_poets.mjs';
import { orderForCredit } from '../../tools/databuild/origin_order.mjs';
import { sqlScript } from '../../tools/databuild/poems_sqlite.mjs';
import { addTableReadings } from '../../tools/databuild/reading_sources.mjs';
import { addReading, alignedReadings, closestSentence, parseReadings, readingsValue } from '../../tools/databuild/readings.mjs';

const row = (author, content, extra = {}) => ({ src: 'song', title: '题', author, dynasty: '宋', content, fame: 0, ...extra });

test('a reading keeps the length, differs in one or two places, and stands for a sentence of its own row', () => {
  const r = row('程颢', '云淡风轻近午天，望花随柳过前川。\r\n旁人不识予心乐，将谓偷闲学少年。');
  const cases = [
    ['望花随柳过前川', '傍花随柳过前川', true],
    ['旁人不识予心乐', '时人不识余心乐', true],
    ['旁人不识予心乐', '时人不识余心喜', false], // three places
    ['望花随柳过前川', '傍花随柳过前', false], // shorter
    ['望花随柳过前川', '望花随柳过前川', false], // the sentence itself
    ['望花随柳过前川', '云淡风轻近午天', false], // another sentence of the poem
    ['春眠不觉晓天', '春眠不觉晓日', false], // not a sentence of the row
    ['望花随柳过前川', '傍花随柳过前，', false], // a mark
    ['望花随柳过前川', '傍花随柳过前𫄨', false], // no code page 936 form
  ];
  for (const [s, reading, ok] of cases) assert.equal(addReading(r, s, reading, 'test'), ok, `${s} → ${reading}`);
  assert.equal(addReading(r, '望花随柳过前川', '傍花随柳过前川', 'again'), false, 'the same reading twice');
  assert.equal(readingsValue(r), '望花随柳过前川\t傍花随柳过前川\n旁人不识予心乐\t时人不识余心乐');
  assert.deepEqual(parseReadings(readingsValue(r)), [['望花随柳过前川', '傍花随柳过前川'], ['旁人不识予心乐', '时人不识余心乐']]);
  assert.equal(readingsValue(row('某', '一二三四五。')), null);
});

test('two texts of one poem give readings clause by clause, only where they hold as many clauses', () => {
  assert.deepEqual(alignedReadings('床前明月光，疑是地上霜。举头望明月，低头思故乡。', '床前看月光，疑是地上霜。举头望山月，低头思故乡。'),
    [['床前明月光', '床前看月光'], ['举头望明月', '举头望山月']]);
  // A clause missing on one side: no pairs at all rather than wrong ones.
  assert.deepEqual(alignedReadings('床前明月光，疑是地上霜。', '床前看月光。'), []);
  // Three places apart is another line, not a reading.
  assert.deepEqual(alignedReadings('白日依山尽，黄河入海流。', '白云依水去，黄河入海流。'), []);
  assert.equal(closestSentence(['应怜屐齿印苍苔', '小扣柴扉久不开'], '应嫌屐齿印苍苔', 0), '应怜屐齿印苍苔');
  assert.equal(closestSentence(['小扣柴扉久不开'], '一枝红杏出墙来', 0), null);
});

test('an anthology poem reads as printed: readings where close, a row of its own where not', () => {
  const rows = [
    row('程颢', '云淡风轻近午天，望花随柳过前川。\r\n旁人不识予心乐，将谓偷闲学少年。', { title: '偶成' }),
    row('某甲', '白日依山尽，黄河入海流。'),
  ];
  const poems = [
    { anthology: '千家诗', title: '春日偶成', author: '程颢', dynasty: '宋', content: '云淡风轻近午天，傍花随柳过前川。\r\n时人不识余心乐，将谓偷闲学少年。' },
    // Held by another poet only: the anthology's poet gets a row.
    { anthology: '千家诗', title: '登楼', author: '王之涣', dynasty: '唐', content: '白日依山尽，黄河入海流。' },
  ];
  const { added, readings, perPoem } = readAnthologies(rows, poems);
  assert.equal(readings, 2);
  assert.deepEqual(added.map((r) => [r.author, r.anthology, r.src]), [['王之涣', '千家诗', 'anthology']]);
  assert.equal(rows.length, 3);
  assert.deepEqual(perPoem.map((e) => e.added), [false, true]);
  // Credit: the anthology's row goes before the other poet's, and a reading counts as held.
  rows[2].anthology = '千家诗';
  rows.push(row('某乙', '傍花随柳过前川，一二三四五。'));
  rows[0].anthology = '千家诗';
  orderForCredit(rows, new Map(), { withReadings: true });
  const first = (s) => rows.find((r) => r.content.includes(s) || readingsValue(r)?.includes(s)).author;
  assert.equal(first('黄河入海流'), '王之涣');
  assert.equal(first('傍花随柳过前川'), '程颢');
});

test('anthology poets: 唐诗三百首 as TBZ300 names the poet, hand-kept corrections for the rest', () => {
  const texts = [
    { src: '唐诗三百首', title: '登楼', author: '朱斌', dynasty: '唐', content: '白日依山尽，黄河入海流。\r\n欲穷千里目，更上一层楼。' },
    { src: '千家诗', title: '有约', author: '司马光', dynasty: '宋', content: '黄梅时节家家雨，青草池塘处处蛙。' },
    { src: '千家诗', title: '春晓', author: '孟浩然', dynasty: '唐', content: '春眠不觉晓，处处闻啼鸟。' },
    { src: '御定全唐诗', title: '春晓', author: '孟浩然', dynasty: '唐', content: '春眠不觉晓，处处闻啼鸟。' },
  ];
  const tbz300 = [{ author: '王之涣', content: '白日依山尽，黄河入海流。\r\n欲穷千里目，更上一层楼。' }];
  const corrections = [
    { anthology: '千家诗', title: '有约', printed: '司马光', poet: '赵师秀' },
    { anthology: '千家诗', title: '*', printed: '孟浩然', poet: '孟浩' }, // every poem of a misprinted name
  ];
  assert.deepEqual(anthologyPoems(texts, tbz300, corrections).map((p) => [p.anthology, p.author]),
    [['唐诗三百首', '王之涣'], ['千家诗', '赵师秀'], ['千家诗', '孟浩']]);
});

test('hand-kept readings: slips of the pen give none, an entry that finds no sentence stops the build', () => {
  const rows = [row('叶绍翁', '应怜屐齿印苍苔，小扣柴扉久不开。', { title: '游园不值' })];
  const entries = [
    { author: '叶绍翁', title: '游园不值', main: '应怜', reading: '应嫌', reason: '千家诗作“应嫌”' },
    { author: '叶绍翁', title: '游园不值', main: '小扣', reading: '小叩', reason: '形近误字' },
  ];
  assert.equal(addTableReadings(rows, entries, 'hand'), 1);
  assert.equal(readingsValue(rows[0]), '应怜屐齿印苍苔\t应嫌屐齿印苍苔');
  assert.throws(() => addTableReadings(rows, [{ ...entries[0], main: '春色' }], 'hand'), /no sentence holds/);
});

test('late poets: kept only when they died by 1975, and dated 近现代', () => {
  const modern = new Map([['王国维', 1927], ['某生', 1990], ['无考', null]]);
  const poems = [
    { src: 'modern', author: '王国维', dynasty: '近现代' },
    { src: 'modern', author: '某生', dynasty: '近现代' },
    { src: 'modern', author: '无考', dynasty: '近现代' },
    { src: 'modern', author: '不在表里', dynasty: '近现代' },
    { src: 'mingqing', author: '王国维', dynasty: '清' },
    { src: 'mingqing', author: '某生', dynasty: '清' },
    { src: 'mingqing', author: '袁枚', dynasty: '清' },
  ];
  assert.equal(keepFreePoems(poems, modern), 4);
  assert.deepEqual(poems.map((p) => `${p.src} ${p.author} ${p.dynasty}`),
    ['modern 王国维 近现代', 'mingqing 王国维 近现代', 'mingqing 袁枚 清']);
});

test('poems.sqlite: READINGS set on the rows that have them, rows in their order', () => {
  const rows = [
    { title: '甲', author: '某', dynasty: '宋', content: '一二三四五，六七八九十。', fame: 2 },
    { title: '乙', author: '某', dynasty: '宋', content: '望花随柳过前川。', fame: 1, readingsText: '望花随柳过前川\t傍花随柳过前川' },
  ];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'readings-'));
  try {
    const db = path.join(dir, 't.sqlite');
    fs.writeFileSync(path.join(dir, 't.sql'), sqlScript(rows));
    execFileSync('sqlite3', [db, `.read ${path.join(dir, 't.sql')}`]);
    const out = execFileSync('sqlite3', ['-separator', '|', '-newline', '#', db,
      "SELECT rowid, TITLE, COALESCE(READINGS, 'NULL') FROM TB100 ORDER BY rowid"], { encoding: 'utf8' });
    assert.equal(out, '1|甲|NULL#2|乙|望花随柳过前川\t傍花随柳过前川#');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a repeat is dropped from the later collection, never from the older one', () => {
  const text = '青青园中葵，朝露待日晞。\r\n阳春布德泽，万物生光辉。';
  const rows = [
    { src: 'werneror', author: '佚名', content: text, title: '长歌行' },
    { src: 'mingqing', author: '佚名', content: text, title: '长歌行' },
    { src: 'mingqing', author: '王某', content: '一二三四五，六七八九十。', title: '杂诗' },
  ];
  const dropped = [];
  assert.equal(dropRepeats(rows, 'werneror'), 0);
  assert.equal(dropRepeats(rows, 'mingqing', (d, kept) => dropped.push([d.src, kept.src])), 1);
  assert.deepEqual(rows.map((r) => r.src), ['werneror', 'mingqing']);
  assert.deepEqual(dropped, [['mingqing', 'werneror']]);
});
