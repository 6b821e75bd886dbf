// Unit tests of FAME and of the TB100 rows, run with `node --test`.
// SPDX-License-Identifier: GPL-3.0-or-later
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { applyFame, takeFamousTexts, tb100Rows, textInPlace } from '../../tools/databuild/corpus_db.mjs';
import { computeFame, famousRowFame, fameKey, matchPoems, percentileRanks } from '../../tools/databuild/fame.mjs';
import { sqlScript } from '../../tools/databuild/poems_sqlite.mjs';

test('percentile ranks: order kept, ties share their mean place, scale does not matter', () => {
  assert.deepEqual(percentileRanks([10, 30, 20, 40]), [0.125, 0.625, 0.375, 0.875]);
  assert.deepEqual(percentileRanks([5, 5, 9, 1]), [0.5, 0.5, 0.875, 0.125]);
  assert.deepEqual(percentileRanks([1e9, 3e9, 2e9, 4e9]), percentileRanks([10, 30, 20, 40]));
});

// Counts per engine: baidu, google, bing, so360.
const entry = (author, title, counts) => ({ author, title, counts });

test('one engine that favours an obscure poem does not outrank the agreement of the others', () => {
  const ranks = [
    entry('王之涣', '登鹳雀楼', [500, 90000, 80000, 7000]),
    entry('畅当', '登鹳雀楼', [900, 3000, 2000, 300]),
    ...Array.from({ length: 20 }, (_, i) => entry('某', `无名${i}`, [i, i * 10, i * 10, i])),
  ];
  const { fame, floor } = computeFame(ranks);
  assert.ok(fame.get(fameKey('王之涣', '登鹳雀楼')) > fame.get(fameKey('畅当', '登鹳雀楼')));
  for (const v of fame.values()) assert.ok(v >= 1 && v <= 10000);
  // The top tenth of 22 entries: the third best one.
  const sorted = [...fame.values()].sort((a, b) => b - a);
  assert.equal(floor, sorted[2]);
});

test('a repeated title and author keeps the higher fame', () => {
  const ranks = [entry('李商隐', '无题', [1, 1, 1, 1]), entry('李商隐', '无题', [9, 9, 9, 9]), entry('某', '甲', [5, 5, 5, 5])];
  assert.equal(computeFame(ranks).fame.get(fameKey('李商隐', '无题')), Math.round((5 / 6) * 10000));
});

test('famous poems are matched by author and clauses, also in another edition or as an excerpt', () => {
  const rows = [
    { author: '李白', content: '床前看月光，疑是地上霜。\r\n举头望山月，低头思故乡。' },
    { author: '李白', content: '床前明月光，何处不相思。' }, // one clause of four shared: too little
    { author: '杜甫', content: '床前看月光，疑是地上霜。\r\n举头望山月，低头思故乡。' },
    { author: '白居易', content: '汉皇重色思倾国，御宇多年求不得。\r\n杨家有女初长成，养在深闺人未识。\r\n天生丽质难自弃，一朝选在君王侧。' },
  ];
  const famous = [
    { author: '李白', content: '床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。' },
    { author: '白居易', content: '汉皇重色思倾国，御宇多年求不得。' },
  ];
  const pairs = [];
  matchPoems(rows, famous, (ri, fi) => pairs.push([ri, fi]));
  assert.deepEqual(pairs.sort(), [[0, 0], [3, 1]]);
});

test('the floor lifts famous poems, wherever they appear, and keeps a higher fame', () => {
  const info = { fame: new Map([[fameKey('李白', '静夜思'), 9500], [fameKey('李白', '白田马上闻莺'), 10]]), floor: 8000 };
  const famous = [
    { title: '静夜思', author: '李白', content: '床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。' },
    { title: '古朗月行', author: '李白', content: '小时不识月，呼作白玉盘。\r\n又疑瑶台镜，飞在青云端。' },
  ];
  assert.deepEqual(famousRowFame(famous, info), [9500, 8000]);
  const rows = [
    { title: '静夜思', author: '李白', content: '床前看月光，疑是地上霜。\r\n举头望山月，低头思故乡。' },
    { title: '古朗月行', author: '李白', content: '小时不识月，呼作白玉盘。\r\n又疑瑶台镜，飞在青云端。\r\n仙人垂两足，桂树何团团。' },
    { title: '白田马上闻莺', author: '李白', content: '黄鹂啄紫椹，五月鸣桑枝。' },
    { title: '关雎', author: '', content: '关关雎鸠，在河之洲。' },
  ];
  applyFame(rows, info, famous.map((f, i) => ({ ...f, fame: [9500, 8000][i] })));
  assert.deepEqual(rows.map((r) => r.fame), [9500, 8000, 10, 0]);
});

test('a TB100 row that is a poem of db21 takes its text, in place, the curriculum first', () => {
  const row = (title, author, lines) => ({ title, author, content: lines.join('\r\n'), fame: 0 });
  const rows = [
    row('静夜思', '李白', ['床前看月光，疑是地上霜。', '举头望山月，低头思故乡。']),
    // The whole poem where the textbook has an extract: its other lines stay.
    row('古朗月行', '李白', ['小时不识月，呼作白玉盘。', '又疑瑶台镜，飞在青云端。', '仙人垂两足，桂树何团团。']),
    // Two poems in one row: only the one learned changes.
    row('望庐山瀑布水二首', '李白', ['西登香炉峰，南见瀑布水。', '挂流三百丈，喷壑数十里。',
      '日照香炉生紫烟，遥看瀑布挂长川。', '飞流直下三千尺，疑是银河落九天。']),
    row('静夜思', '杜甫', ['床前看月光，疑是地上霜。', '举头望山月，低头思故乡。']),
    row('登鹳雀楼', '王之涣', ['白日依山尽，黄河入海流。', '欲穷千里目，更上一层楼。']),
    // The collections leave the poet of 诗经 blank where the curriculum names him 佚名.
    row('关雎', '', ['关关雎鸠，在河之洲。', '窈窕淑女，君子好逑。']),
  ];
  const before = rows.map((r) => r.content);
  const famous = [
    { table: 'TBZ300', author: '李白', content: '床前明月光，疑是地上霜。\r\n举头望山月，低头思故乡。' },
    { table: 'TB112', author: '李白', content: '床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。' },
    { table: 'TB112', author: '李白', content: '小时不识月，呼作白玉盘。\r\n又疑瑶台境，飞在青云端。' },
    { table: 'TB112', author: '李白', content: '日照香炉生紫烟，遥看瀑布挂前川。\r\n飞流直下三千尺，疑是银河落九天。' },
    { table: 'TB112', author: '佚名', content: '关关雎鸠，在河之洲！\r\n窈窕淑女，君子好逑。' },
  ];
  assert.equal(takeFamousTexts(rows, famous), 4);
  assert.deepEqual(rows.map((r) => r.content.split('\r\n')), [
    ['床前明月光，疑是地上霜。', '举头望明月，低头思故乡。'],
    ['小时不识月，呼作白玉盘。', '又疑瑶台境，飞在青云端。', '仙人垂两足，桂树何团团。'],
    ['西登香炉峰，南见瀑布水。', '挂流三百丈，喷壑数十里。',
      '日照香炉生紫烟，遥看瀑布挂前川。', '飞流直下三千尺，疑是银河落九天。'],
    before[3].split('\r\n'),
    before[4].split('\r\n'),
    ['关关雎鸠，在河之洲！', '窈窕淑女，君子好逑。'],
  ]);
  assert.deepEqual(rows.map((r) => r.title), ['静夜思', '古朗月行', '望庐山瀑布水二首', '静夜思', '登鹳雀楼', '关雎']);

  // Lines that do not line up with the row's are left alone rather than spliced in anywhere.
  const long = ['甲乙丙丁戊，己庚辛壬癸。', '子丑寅卯辰，巳午未申酉。', '东南西北中，春夏秋冬闰。'].join('\r\n');
  assert.equal(textInPlace(long, '子丑寅卯辰，巳午未申戌，东南西北中，春夏秋冬闰。'), null);
});

test('TB100 rows: CR LF between lines, editors\' notes gone, code page 936 forms or the poem left out', () => {
  const poems = [
    { src: 'tang', title: '静夜思', author: '李白', dynasty: '唐', lines: ['床前看月光，疑是地上霜。', '举头望山月（一作明月），低头思故乡。'] },
    { src: 'song', title: '空', author: '某', dynasty: '宋', lines: ['  '] },
    { src: 'song', title: '甲', author: '某', dynasty: '宋', lines: ['\u{2aa58}崿何其高，云中见一峰。'] },
    { src: 'song', title: '乙', author: '某', dynasty: '宋', lines: ['\u{20000}字无人识，诗中有一人。'] },
  ];
  const fallbacks = new Map([['\u{2aa58}', '巘']]);
  const { rows, dropped } = tb100Rows(poems, { fallbacks });
  assert.deepEqual(rows.map((r) => [r.title, r.content]), [
    ['静夜思', '床前看月光，疑是地上霜。\r\n举头望山月，低头思故乡。'],
    ['甲', '巘崿何其高，云中见一峰。'],
  ]);
  assert.deepEqual(dropped, { song: 1 });
});

test('the SQL script keeps quotes and turns line ends into CR LF inside the database', () => {
  const sql = sqlScript([{ title: "It's", author: '某', dynasty: '宋', content: '一二三四五，\r\n六七八九十。', fame: 7 }]);
  assert.match(sql, /\('It''s','某','宋',replace\('一二三四五，\n六七八九十。',char\(10\),char\(13,10\)\),7\)/);
  assert.throws(() => sqlScript([{ title: 't', author: 'a', dynasty: 'd', content: '一\n二', fame: 0 }]), /line break/);
});
