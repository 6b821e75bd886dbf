// Unit tests of the data build's text handling, run with `node --test`.
// SPDX-License-Identifier: GPL-3.0-or-later
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { parseFortunes } from '../../tools/databuild/fortunes.mjs';
import { clauseLengths, cleanCorpusLine, senWords, tidyCorpusLine } from '../../tools/databuild/text_rules.mjs';
import { buildCurriculum, findInCorpus, formOf, indexCorpus, readCurriculum, readSecondReadings, textbookText } from '../../tools/databuild/curriculum.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { nonGbkChars, toGbkForm } from '../../tools/databuild/gbk.mjs';
import { parseIniValue } from '../../tools/databuild/ini.mjs';
import { diffHunks, mendByVote } from '../../tools/databuild/compare.mjs';
import { standardForms, variantsIn } from '../../tools/databuild/text_rules.mjs';
import { buildTang300, fixAuthor, fixTitle, poetNames, schoolTitle } from '../../tools/databuild/tang300.mjs';
import { curriculumTable, tang300Table } from '../../tools/databuild/build_db.mjs';
import { copyField, remoteRows, sample } from '../../tools/databuild/remote_tsv.mjs';

test('fortunes records lose their colour codes, 《》 and 作者：', () => {
  const text = '\x1b[32m《感遇・其一》\x1b[m\n\x1b[33m作者：张九龄\x1b[m\n兰叶春葳蕤，桂华秋皎洁。\n欣欣此生意，自尔为佳节。\n%\n' +
    '题目:《塞上》\n作者:柳开（９４６－９９９）\n鸣骹直上一千尺，天静无风声更干。\n%\n';
  const poems = parseFortunes(text);
  assert.equal(poems.length, 2);
  assert.deepEqual(poems[0], { title: '感遇・其一', author: '张九龄', lines: ['兰叶春葳蕤，桂华秋皎洁。', '欣欣此生意，自尔为佳节。'] });
  assert.equal(poems[1].title, '塞上');
  assert.equal(poems[1].author, '柳开');
  assert.throws(() => parseFortunes('no title here\n%\n'), /unexpected fortunes record/);
});

test('SENWORDS: 5 or 7 only when every clause has that length', () => {
  const cases = [
    ['床前明月光，疑是地上霜。\n举头望明月，低头思故乡。', 5],
    ['朝辞白帝彩云间，千里江陵一日还。', 7],
    ['敕勒川，阴山下。天似穹庐，笼盖四野。', 0],
    ['鹅，鹅，鹅，曲项向天歌。', 0],
    ['大漠孤烟直，长河落日圆。黄河远上白云间，一片孤城万仞山。', 0],
    ['', 0],
  ];
  for (const [text, want] of cases) assert.equal(senWords(text), want, text);
  assert.deepEqual(clauseLengths('鹅，鹅，鹅，曲项向天歌。'), [1, 1, 1, 5]);
});

test('SENWORDS follows the form: a 词 or 曲 is 0, a line made long by 兮 is no 七言', () => {
  const cases = [
    ['一曲新词酒一杯，去年天气旧亭台。夕阳西下几时回？', '词', 0],
    ['一曲新词酒一杯，去年天气旧亭台。夕阳西下几时回？', '诗', 7],
    ['枯藤老树昏鸦，小桥流水人家。', '曲', 0],
    ['操吴戈兮被犀甲，车错毂兮短兵接。', '诗', 0],
    ['大风起兮云飞扬，威加海内兮归故乡。', '诗', 0],
    ['念此私自愧，尽日不能忘。', '诗', 5],
    ['念此私自愧尽日不能忘。', '诗', 0],
  ];
  for (const [text, form, want] of cases) assert.equal(senWords(text, form), want, `${form}: ${text}`);
});

test('variant forms become the standard ones, words included', () => {
  assert.equal(standardForms('翠帬红袖，彷佛若有光，峨嵋山月'), '翠裙红袖，仿佛若有光，峨眉山月');
  assert.deepEqual(variantsIn('彷佛峨嵋'), ['彷佛', '峨嵋']);
  assert.deepEqual(variantsIn(standardForms('彷佛峨嵋帬媿')), []);
});

test('character differences: replaced, dropped and added characters, marks ignored', () => {
  assert.deepEqual(diffHunks('中原北望气如山', '中垢北望气如山'), [{ at: 1, ours: '原', theirs: '垢' }]);
  assert.deepEqual(diffHunks('隔篱呼取尽余杯', '隔呼取尽余杯'), [{ at: 1, ours: '篱', theirs: '' }]);
  assert.deepEqual(diffHunks('', '床'), [{ at: 0, ours: '', theirs: '床' }]);
  assert.deepEqual(diffHunks('同', '同'), []);
});

test('a third witness settles a difference; without its support our reading stays', () => {
  const ours = ['雨淋日灸野火燎，鬼物守护烦撝呵。'];
  const second = ['雨淋日炙野火燎，鬼物守护烦㧑呵。'];
  const witness = ['雨淋日炙野火燎，鬼物守护烦撝呵。'];
  const { lines, taken } = mendByVote(ours, second, witness);
  assert.deepEqual(lines, ['雨淋日炙野火燎，鬼物守护烦撝呵。']);
  assert.equal(taken.length, 1);
  assert.deepEqual(mendByVote(ours, second, ours).lines, ours);
});

test('唐诗三百首: names and titles mended, text from the edition, preface left out', () => {
  assert.equal(fixAuthor('寒食', '韩翎'), '韩翃');
  assert.equal(fixAuthor('已凉', '韩翎'), '韩偓');
  assert.equal(fixAuthor('阙题', '刘脊虚'), '刘眘虚');
  assert.equal(fixTitle('琵琶行・并序'), '琵琶行');
  assert.equal(fixTitle('自河南经乱,关内阻饥,兄弟离散,各在一处.因望月有感'), '自河南经乱，关内阻饥，兄弟离散，各在一处。因望月有感');
  const listed = [{ title: '燕歌行・并序', author: '高适',
    lines: ['开元二十六年，客有从元戎出塞而还者，作燕歌行以示适。', '感征戍之事，因而和焉。', '', '汉家烟尘在东北，汉将辞家破残贼。', '男儿本自重横行，天子非常赐颜色。'] }];
  const edition = [{ title: '燕歌行', part: '', author: '高适', lines: ['汉家烟尘在东北，汉将辞家破残贼。', '男儿本自重横行，天子非常赐颜色。'] }];
  const [row] = buildTang300({ listed, edition });
  assert.equal(row.title, '燕歌行');
  assert.deepEqual(row.lines, edition[0].lines);

  // A preface the edition itself keeps in front of the verse goes too; 全唐诗 shows where it starts.
  const verse = ['西陆蝉声唱，南冠客思深。', '不堪玄鬓影，来对白头吟。'];
  const [cicada] = buildTang300({
    listed: [{ title: '在狱咏蝉', author: '骆宾王', lines: verse }],
    edition: [{ title: '在狱咏蝉', part: '', author: '骆宾王', lines: ['余禁所禁垣西，是法厅事也，', '有古槐数株焉。', ...verse] }],
    tang: [{ title: '在岳咏蝉', author: '骆宾王', lines: verse }],
  });
  assert.deepEqual(cicada.lines, verse);
});

test('corpus lines lose editors notes and always end a clause', () => {
  assert.equal(tidyCorpusLine('神龟虽寿，犹有竟时。腾蛇乘雾，终为土灰。(腾 一作：螣)'), '神龟虽寿，犹有竟时。腾蛇乘雾，终为土灰。');
  assert.equal(tidyCorpusLine('山一程，水一程，身向榆关那畔行，夜深千帐灯'), '山一程，水一程，身向榆关那畔行，夜深千帐灯。');
  // The curriculum writes old variant characters as the textbooks do.
  assert.equal(cleanCorpusLine('蓬头穉子学垂纶，侧坐莓苔草映身。'), '蓬头稚子学垂纶，侧坐莓苔草映身。');
});

const entry = (over) => ({ id: 1, title: 'T', author: 'A', dynasty: '唐', first: '', senwords: null, where: 'list:1', ...over });

test('matching: first words with the author, preferred sources first, imitations refused', () => {
  const corpus = [
    { src: 'tang', author: '李白', title: '静夜思', lines: ['床前看月光，疑是地上霜。', '举头望山月，低头思故乡。'] },
    { src: 'qianjia', author: '李白', title: '静夜思', lines: ['床前明月光，疑是地上霜。', '举头望明月，低头思故乡。'] },
    { src: 'song', author: '洪适', title: '拟古十三首 迢迢牵牛星', lines: ['迢迢牵牛星，奕奕停梭女。'] },
    { src: 'tang', author: '白居易', title: '琵琶引', lines: ['元和十年，余左迁九江郡司马。', '浔阳江头夜送客，枫叶荻花秋瑟瑟。'] },
  ];
  const index = indexCorpus(corpus);
  assert.equal(findInCorpus(entry({ title: '静夜思', author: '李白', first: '床前' }), index).p.src, 'qianjia');
  assert.equal(findInCorpus(entry({ title: '迢迢牵牛星', author: '佚名', first: '迢迢牵牛星' }), index), null);
  // A poem whose preface comes first is taken from its first line on.
  const hit = findInCorpus(entry({ title: '琵琶引', author: '白居易', first: '浔阳江头' }), index);
  assert.deepEqual(hit.lines, ['浔阳江头夜送客，枫叶荻花秋瑟瑟。']);
  assert.equal(findInCorpus(entry({ title: '静夜思', author: '杜甫', first: '床前' }), index).p.author, '李白',
    'another attribution still matches when the title agrees');
});

test('the hand-kept text wins over the corpora; a poem nobody has stops the build', () => {
  const index = indexCorpus([{ src: 'tang', author: '李白', title: '静夜思', lines: ['床前看月光，疑是地上霜。'] }]);
  const handKept = [{ title: '静夜思', author: '李白', lines: ['床前明月光，疑是地上霜。', '举头望明月，低头思故乡。'] }];
  const rows = buildCurriculum({ entries: [entry({ title: '静夜思', author: '李白', first: '床前' })], handKept, index });
  assert.deepEqual(rows[0].lines, handKept[0].lines);
  assert.equal(rows[0].senwords, 5);
  assert.throws(() => buildCurriculum({ entries: [entry({ id: 7, title: '无此诗', author: '某人', first: '无此' })], handKept, index }),
    /7 无此诗（某人）/);
  const forced = buildCurriculum({
    entries: [entry({ title: '咏鹅', author: '骆宾王', first: '鹅鹅鹅', senwords: 5 })],
    handKept: [{ title: '咏鹅', author: '骆宾王', lines: ['鹅，鹅，鹅，曲项向天歌。', '白毛浮绿水，红掌拨清波。'] }], index,
  });
  assert.equal(forced[0].senwords, 5);
});

test('code page 936: the middle dot gets its GBK form, other strays stop the build by name', () => {
  assert.equal(toGbkForm('感遇・其一'), '感遇·其一');
  assert.deepEqual(nonGbkChars('感遇·其一，床前明月光。\r\n'), []);
  assert.deepEqual(nonGbkChars('𪭢金伐鼓'), ['𪭢']);
  const poems = Array.from({ length: 313 }, (_, i) => ({ title: `诗${i}`, author: '某', lines: ['床前明月光。'] }));
  poems[4] = { title: '感遇・其一', author: '张九龄', lines: ['兰叶春葳蕤，', '桂华秋皎洁。'] };
  const table = tang300Table(poems);
  assert.deepEqual(table.rows[4], [5, '感遇·其一', '张九龄', '唐', '兰叶春葳蕤，\r\n桂华秋皎洁。']);
  assert.throws(() => tang300Table(poems.slice(1)), /312 poems, expected 313/);
  const bad = [{ id: 291, senwords: 7, title: '燕歌行', author: '高适', dynasty: '唐', lines: ['𪭢金伐鼓下榆关。'] }];
  assert.throws(() => curriculumTable(bad), /291 《燕歌行》（高适）.*𪭢/);
});

test('settings file: the password is read from [Database]', () => {
  const ini = '; comment\n[Other]\nDatabasePassword=wrong\n[Database]\r\n  DatabasePassword = lark7391 \r\nRemoteConnectionString=\n';
  assert.equal(parseIniValue(ini, 'Database', 'DatabasePassword'), 'lark7391');
  assert.equal(parseIniValue(ini, 'Database', 'Missing'), null);
});

test('remote rows: COPY escapes, CR LF between lines, an even sample', () => {
  assert.equal(copyField('a\\b\tc\r\nd'), 'a\\\\b\\tc\\r\\nd');
  const rows = remoteRows([
    { author: '李白', title: '静夜思', dynasty: '唐', lines: ['床前看月光，疑是地上霜。', '举头望山月，低头思故乡。'] },
    { author: '某', title: '空', dynasty: '宋', lines: ['  '] },
  ]);
  assert.deepEqual(rows, [['静夜思', '李白', '唐', '床前看月光，疑是地上霜。\r\n举头望山月，低头思故乡。']]);
  const items = Array.from({ length: 100 }, (_, i) => i);
  assert.deepEqual(sample(items, 4), [0, 25, 50, 75]);
  assert.equal(sample(items, null).length, 100);
  assert.equal(sample(items, 500).length, 100);
});

test('every text is compared with a second source; a judged difference is resolved, others are not', () => {
  const index = indexCorpus([
    { src: 'fortunes', author: '陆游', title: '书愤', lines: ['早岁那知世事艰，中垢北望气如山。'] },
    { src: 'song', author: '陆游', title: '书愤五首 其一', lines: ['早岁那知世事艰，中原北望气如山。'] },
  ]);
  const e = entry({ title: '书愤', author: '陆游', first: '早岁' });
  const seen = [];
  const run = (handKept) => {
    seen.length = 0;
    buildCurriculum({ entries: [e], handKept, index, differences: (x, from, cmp) => seen.push({ from, ...cmp }) });
    return seen[0];
  };
  const bare = run([]);
  assert.equal(bare.from.split(':')[0], 'fortunes');
  assert.match(bare.with, /^song/);
  assert.deepEqual(bare.hunks.map((h) => [h.ours, h.theirs, h.reason]), [['垢', '原', null]]);

  const kept = [{ title: '书愤', author: '陆游', lines: ['早岁那知世事艰，中原北望气如山。'],
    differences: [{ ours: '原', theirs: '垢', reason: '他本错字' }] }];
  const judged = run(kept);
  assert.equal(judged.from, 'hand-kept');
  assert.deepEqual(judged.hunks.map((h) => h.reason), ['他本错字']);
});

test('an edition read only to check against is the second source, never the text; a set it holds as one is no difference', () => {
  const index = indexCorpus([
    { src: 'yuding', author: '杜甫', title: '绝句二首', lines: ['迟日江山丽，春风花草香。泥融飞燕子，沙暖睡鸳鸯。',
      '江碧鸟逾白，山青花欲燃。今春看又过，何日是归年。'] },
    { src: 'tang', author: '杜甫', title: '绝句二首 一', lines: ['迟日江山丽，春风花草香。', '泥融飞燕子，沙暖睡鸳鸯。'] },
    { src: 'yuding', author: '李绅', title: '悯农二首', lines: ['春种一粒粟，秋成万颗子。四海无闲田，农夫犹饿死。'] },
  ]);
  const seen = [];
  buildCurriculum({
    entries: [entry({ title: '绝句（迟日江山丽）', author: '杜甫', first: '迟日' }),
      entry({ id: 2, title: '悯农（其一）', author: '李绅', first: '春种' })],
    handKept: [{ title: '悯农（其一）', author: '李绅', lines: ['春种一粒粟，秋收万颗子。', '四海无闲田，农夫犹饿死。'] }],
    index,
    differences: (e, from, cmp) => seen.push([e.title, from.split(':')[0], cmp.with?.split(':')[0],
      cmp.hunks.map((h) => `${h.ours}|${h.theirs}`)]),
  });
  assert.deepEqual(seen, [
    ['绝句（迟日江山丽）', 'tang', 'yuding', []],
    ['悯农（其一）', 'hand-kept', 'yuding', ['收|成']],
  ]);
});

test('the form of a poem: tune titles and lyric collections are 词, 曲 by their tunes', () => {
  const cases = [
    [{ title: '浣溪沙' }, 'hand-kept', {}, '词'],
    [{ title: '水调歌头（明月几时有）' }, 'fortunes: 苏轼', {}, '词'],
    [{ title: '天净沙·秋思' }, 'hand-kept', {}, '曲'],
    [{ title: '观刈麦' }, 'tang: 白居易', {}, '诗'],
    [{ title: '某词' }, 'songci: 某', {}, '词'],
    [{ title: '浪淘沙（其一）' }, 'tang: 刘禹锡', {}, '诗'],
    [{ title: '某' }, 'hand-kept', { form: '曲' }, '曲'],
  ];
  for (const [e, from, kept, want] of cases) assert.equal(formOf(e, from, kept), want, e.title);
});

test('curriculum ids: each level from the first of its range, no gap, never past its end', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'curriculum-'));
  const file = path.join(dir, 'c.tsv');
  const row = (id, level) => `${id}\t${level}\t题${id}\t某\t唐\t\t`;
  const write = (rows) => fs.writeFileSync(file, ['id\tlevel\ttitle\tauthor\tdynasty\tfirst\tsenwords', ...rows].join('\n'));
  write([row(1, '小学'), row(2, '小学'), row(140, '初中'), row(270, '高中')]);
  assert.deepEqual(readCurriculum(file).map((r) => r.id), [1, 2, 140, 270]);
  const cases = [
    [[row(1, '小学'), row(3, '小学')], /小学 ids must run from 1 without a gap; found 3/],
    [[row(2, '小学')], /found 2/],
    [[row(140, '小学')], /found 140/],
    [[row(141, '初中')], /初中 ids must run from 140/],
    [Array.from({ length: 74 }, (_, k) => row(270 + k, '高中')), /高中 lists 74 poems, more than its ids 270–342 hold/],
  ];
  for (const [rows, want] of cases) {
    write(rows);
    assert.throws(() => readCurriculum(file), want);
  }
  fs.rmSync(dir, { recursive: true, force: true });
});

test('textbook text for a corpus poem: same poet and nearly the same text, extracts never', () => {
  const kept = [
    { title: '静夜思', author: '李白', lines: ['床前明月光，疑是地上霜。', '举头望明月，低头思故乡。'] },
    { title: '古朗月行（节选）', author: '李白', extract: true, lines: ['小时不识月，呼作白玉盘。'] },
  ];
  const cases = [
    [{ title: '静夜思', author: '李白', lines: ['床前看月光，疑是地上霜。', '举头望山月，低头思故乡。'] }, kept[0].lines],
    [{ title: '夜思', author: '李白', text: '床前明月光，疑是地上霜。\n举头望明月，低头思故乡。' }, kept[0].lines],
    [{ title: '静夜思', author: '杜甫', lines: ['床前明月光，疑是地上霜。'] }, null],
    [{ title: '古朗月行', author: '李白', lines: ['小时不识月，呼作白玉盘。'] }, null],
    [{ title: '将进酒', author: '李白', lines: ['君不见黄河之水天上来，奔流到海不复回。'] }, null],
  ];
  for (const [poem, want] of cases) assert.deepEqual(textbookText(poem, kept), want, `${poem.title} ${poem.author}`);
  // The shipped hand-kept file is read when no list is given.
  assert.equal(textbookText({ title: '书愤五首 其一', author: '陆游',
    lines: ['早岁那知世事艰，中垢北望气如山。楼船夜雪瓜洲渡，铁马秋风大散关。', '塞上长城空自许，镜中衰鬓已先斑。出师一表真名世，千载谁堪伯仲间。'] })[0],
  '早岁那知世事艰，中原北望气如山。');
});

test('唐诗三百首 titles and poets as students learn them; other titles stay', () => {
  const cases = [
    ['夜思', '李白', '静夜思'], ['草', '白居易', '赋得古原草送别'], ['渭城曲', '王维', '送元二使安西'],
    ['出塞', '王之涣', '凉州词'], ['出塞', '王昌龄', '出塞'], ['送孟浩然之广陵', '李白', '黄鹤楼送孟浩然之广陵'],
    ['临洞庭上张丞相', '孟浩然', '望洞庭湖赠张丞相'], ['破山寺后禅院', '常建', '题破山寺后禅院'],
    ['行路难', '李白', '行路难（其一）'], ['草', '某人', '草'], ['长信怨', '王昌龄', '长信怨'],
  ];
  for (const [title, author, want] of cases) assert.equal(schoolTitle(title, author), want, `${title} ${author}`);
  assert.equal(fixAuthor('寻西山隐者不遇', '邱为'), '丘为');
  assert.equal(fixAuthor('寻陆鸿渐不遇', '僧皎然'), '皎然');
  // Both names are read from the corpora, which use either.
  assert.deepEqual(poetNames('丘为').sort(), ['丘为', '邱为']);
  assert.deepEqual(poetNames('僧皎然').sort(), ['僧皎然', '皎然']);
  assert.deepEqual(poetNames('李白'), ['李白']);

  // A prose preface both editions keep goes by the verse's first words.
  const verse = ['石鱼湖，似洞庭，夏水欲满君山青。', '山为樽，水为沼，酒徒历历坐洲岛。'];
  const preface = ['漫叟以公田米酿酒，因休暇则载酒于湖上，时取一醉。'];
  const [row] = buildTang300({
    listed: [{ title: '石鱼湖上醉歌・并序', author: '元结', lines: [...preface, ...verse] }],
    edition: [{ title: '石鱼湖上醉歌', part: '', author: '元结', lines: [...preface, ...verse] }],
  });
  assert.deepEqual(row.lines, verse);
});

test('second readings: read with their source, a partial one checks only its part, a stray one stops the build', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'second-'));
  const file = path.join(dir, 's.tsv');
  const header = '# comment\ntitle\tauthor\tsource\tpart\ttext';
  fs.writeFileSync(file, `${header}\n画\t王维\thttps://pages.invalid/hua\t\t远看山有色，近听水无声。/春去花还在，人来鸟不惊。\n` +
    '木兰诗\t北朝民歌\tsome book\tpart\t唧唧复唧唧，木兰当户织。\n');
  const readings = readSecondReadings(file);
  assert.deepEqual(readings.map((r) => [r.title, r.source, r.lines.length, r.part]),
    [['画', 'https://pages.invalid/hua', 2, false], ['木兰诗', 'some book', 1, true]]);
  const bad = [
    [`${header}\n画\t王维\t\t\t远看山有色。`, /title, author, source and text are required/],
    [`${header}\n画\t王维\tx\tsome\t远看山有色。`, /part is empty or "part"/],
    [`${header}\n画\t王维\tx\t\t远看山有色。\n画\t王维\ty\t\t远看山有色。`, /画 has a second reading already/],
  ];
  for (const [text, want] of bad) {
    fs.writeFileSync(file, text);
    assert.throws(() => readSecondReadings(file), want);
  }
  fs.rmSync(dir, { recursive: true, force: true });

  const index = indexCorpus([]);
  const handKept = [
    { title: '画', author: '王维', lines: ['远看山有色，近听水无声。', '春去花还在，人来鸟不惊。'] },
    { title: '木兰诗', author: '北朝民歌', lines: ['唧唧复唧唧，木兰当户织。', '不闻机杼声，唯闻女叹息。'] },
  ];
  const entries = [entry({ title: '画', author: '王维', first: '远看' }), entry({ id: 2, title: '木兰诗', author: '北朝民歌', first: '唧唧' })];
  const run = (secondReadings) => {
    const seen = [];
    buildCurriculum({ entries, handKept, index, secondReadings,
      differences: (e, from, cmp) => seen.push([e.title, cmp.with, cmp.hunks.map((h) => `${h.ours}|${h.theirs}`)]) });
    return seen;
  };
  // Without a reading a poem the corpora lack has no second source.
  assert.deepEqual(run([]), [['画', null, []], ['木兰诗', null, []]]);
  assert.deepEqual(run([
    { title: '画', author: '王维', source: 'page', lines: ['远看山有色，近听水无声。', '春来花还在，人来鸟不惊。'], part: false },
    { title: '木兰诗', author: '北朝民歌', source: 'book', lines: ['唧唧复唧唧，木兰当户织。'], part: true },
  ]), [['画', 'second: page', ['去|来']], ['木兰诗', 'second: book', []]]);
  assert.throws(() => run([{ title: '无此诗', author: '某', source: 'x', lines: ['某'], part: false, where: 's.tsv:9' }]),
    /second readings of poems not in the list: s.tsv:9 无此诗/);
});
