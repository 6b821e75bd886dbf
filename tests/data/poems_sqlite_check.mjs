// The built poems.sqlite (其他诗词), read with the sqlite3 command: its collections, staples found
// by their lines, every text with a code page 936 form, and FAME (the floor of the poems a
// learner meets, the order of well-known and obscure poems).
//   node poems_sqlite_check.mjs POEMS.sqlite DB21.mdb SETTINGS.ini
// SPDX-License-Identifier: GPL-3.0-or-later
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { nonGbkChars } from '../../tools/databuild/gbk.mjs';
import { readIniValue } from '../../tools/databuild/ini.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [dbFile, db21File, iniFile] = process.argv.slice(2);
if (!fs.existsSync(dbFile)) {
  console.log(`skipped: ${dbFile} was not built`);
  process.exit(0);
}

const US = '\x1f';
const RS = '\x1e';
function query(sql) {
  const out = execFileSync('sqlite3', ['-readonly', '-separator', US, '-newline', RS, dbFile, sql], {
    encoding: 'utf8',
    maxBuffer: 1 << 30,
  });
  return out.split(RS).filter((r) => r !== '').map((r) => r.split(US));
}

const columns = query('PRAGMA table_info(TB100)').map((r) => r[1]);
assert.deepEqual(columns, ['TITLE', 'AUTHOR', 'DYNASTY', 'CONTENT', 'FAME', 'READINGS']);

// Rows per dynasty: 唐 全唐诗 (and the poets of 隋末唐初); 宋 全宋诗 and 全宋词; 五代 花间集 and
// 南唐二主词 beyond 全唐诗; 元 元曲; 先秦 诗经, 楚辞 and the older songs; 汉 曹操 and 汉乐府;
// 魏晋, 南北朝, 隋, 金 and 辽 from Werneror/Poetry; 明 and 清 from snowtraces/poetry-source with
// 纳兰性德 and the school poems; 近现代 the poets of 清末近现代初 who died by 1975. Rows whose
// verse is gone, duplicates and poems with characters code page 936 lacks are left out.
const perDynasty = new Map(query('SELECT DYNASTY, COUNT(*) FROM TB100 GROUP BY DYNASTY').map(([d, n]) => [d, Number(n)]));
const expected = [
  ['唐', 54000, 58100],
  ['宋', 255000, 275275],
  ['五代', 300, 560],
  ['元', 9000, 10914],
  ['先秦', 300, 940],
  ['汉', 150, 400],
  ['魏晋', 1900, 3020],
  ['南北朝', 4000, 4600],
  ['隋', 800, 1170],
  ['金', 5000, 5760],
  ['辽', 15, 22],
  ['秦', 1, 2],
  ['明', 150000, 170000],
  ['清', 70000, 80000],
  ['近现代', 8000, 10000],
];
for (const [dynasty, min, max] of expected) {
  const n = perDynasty.get(dynasty) ?? 0;
  assert.ok(n >= min && n <= max, `${dynasty}: ${n} rows, expected ${min}..${max}`);
}
assert.deepEqual([...perDynasty.keys()].sort(), expected.map((e) => e[0]).sort());

// Staples, found by a sentence the game must be able to cut out: exactly that sentence between
// clause marks (or the start and end of the text).
const staples = [
  { title: '静夜思', author: '李白', dynasty: '唐', sentence: '疑是地上霜' },
  { title: '游山西村', author: '陆游', dynasty: '宋', sentence: '山重水复疑无路' },
  { title: '水调歌头', author: '苏轼', dynasty: '宋', sentence: '明月几时有' },
  { title: '木兰', author: '纳兰性德', dynasty: '清', sentence: '人生若只如初见' },
  { title: '登鹳雀楼', author: '王之涣', dynasty: '唐', sentence: '更上一层楼' },
  { title: '关雎', author: '', dynasty: '先秦', sentence: '窈窕淑女' },
];
for (const s of staples) {
  const rows = query(
    `SELECT TITLE, AUTHOR, DYNASTY, CONTENT FROM TB100 WHERE CONTENT LIKE '%${s.sentence}%' AND TITLE LIKE '${s.title}%'`);
  const hit = rows.find(([, author, dynasty, content]) =>
    (s.author === '' || author === s.author) && dynasty === s.dynasty &&
    new RegExp(`(^|[，。？！；：、\\n])${s.sentence}[，。？！；：、\\r]`).test(content));
  assert.ok(hit, `${s.title} (${s.author}) with ${s.sentence}: ${JSON.stringify(rows)}`);
  assert.match(hit[3], /。\r\n[^\r\n]/, `${s.title}: lines joined by CR LF`);
}

// A poem students learn reads as in their textbook (or in the mended 唐诗三百首), not as the old
// editions have it, and stays one row.
const readings = [
  { author: '李白', title: '静夜思', reads: '床前明月光，疑是地上霜。', not: '床前看月光' },
  { author: '李白', title: '静夜思', reads: '举头望明月，低头思故乡。', not: '举头望山月' },
  { author: '李白', title: '早发白帝城', reads: '两岸猿声啼不住', not: '两岸猿声啼不尽' },
  { author: '李白', title: '黄鹤楼送孟浩然之广陵', reads: '孤帆远影碧空尽', not: '孤帆远影碧山尽' },
  { author: '王之涣', title: '凉州词', reads: '黄河远上白云间', not: '黄砂直上白云间' },
  { author: '王维', title: '相思', reads: '春来发几枝', not: '秋来发故枝' },
  { author: '崔颢', title: '黄鹤楼', reads: '昔人已乘黄鹤去', not: '昔人已乘白云去' },
  { author: '贺知章', title: '回乡偶书', reads: '乡音无改鬓毛衰', not: '乡音难改鬓毛衰' },
  { author: '杜甫', title: '月夜忆舍弟', reads: '寄书长不达', not: '寄书长不避' },
  { author: '苏轼', title: '题西林壁', reads: '远近高低各不同', not: '远近高低总不同' },
  { author: '王安石', title: '泊船瓜洲', reads: '春风又绿江南岸', not: '春风自绿江南岸' },
  { author: '叶绍翁', title: '游园不值', reads: '小扣柴扉久不开', not: '十扣柴门九不开' },
  { author: '林升', title: '题临安邸', reads: '暖风熏得游人醉', not: '暖风薰得游人醉' },
  { author: '杜牧', title: '秋夕', reads: '卧看牵牛织女星', not: '坐看牵牛织女星' },
  { author: '李清照', title: '醉花阴', reads: '帘卷西风，人比黄花瘦', not: '人似黄花瘦' },
  { author: '欧阳修', title: '生查子', reads: '月上柳梢头，人约黄昏后', not: '月到柳梢头' },
  { author: '辛弃疾', title: '菩萨蛮', reads: '西北望长安', not: '西北是长安' },
  { author: '李清照', title: '一剪梅', reads: '云中谁寄锦书来', not: '雪中谁寄锦书来' },
  { author: '李白', title: '客中', reads: '玉碗盛来琥珀光', not: '玉椀盛来' },
  { author: '苏轼', title: '食荔', reads: '日啖荔枝三百颗', not: '日啖荔支' },
  // Lost by the corpus, taken back from the other edition of 全唐诗.
  { author: '杜甫', title: '绝句二首', reads: '山青花欲燃。\r\n今春看又过，何日是归年。', not: '山青花欲燃。\r\n迟日' },
];
for (const r of readings) {
  const rows = query(`SELECT TITLE, CONTENT FROM TB100 WHERE AUTHOR = '${r.author}' AND TITLE LIKE '%${r.title}%'`);
  const hits = rows.filter(([, content]) => content.includes(r.reads));
  assert.equal(hits.length, 1, `${r.author}《${r.title}》 reading ${r.reads}: ${JSON.stringify(rows)}`);
  const old = query(`SELECT TITLE FROM TB100 WHERE AUTHOR = '${r.author}' AND CONTENT LIKE '%${r.not}%'`);
  assert.deepEqual(old, [], `${r.author}: ${r.not} is left in ${JSON.stringify(old)}`);
}

// Nothing turns into "?" on the way into code page 936.
let checked = 0;
for (const row of query('SELECT TITLE, AUTHOR, DYNASTY, CONTENT FROM TB100')) {
  const bad = nonGbkChars(row.join(''));
  assert.deepEqual(bad, [], `${row[0]} (${row[1]}) has characters without a code page 936 form`);
  assert.ok(row[3].length > 0, `${row[0]} has no text`);
  checked++;
}
assert.equal(checked, [...perDynasty.values()].reduce((a, b) => a + b, 0));

// FAME: the well-known poem of an author and title above the obscure ones.
const fame = (where) => Number(query(`SELECT MAX(FAME) FROM TB100 WHERE ${where}`)[0][0]);
const pairs = [
  ["AUTHOR = '李白' AND TITLE = '静夜思'", "AUTHOR = '李白' AND TITLE = '白田马上闻莺'"],
  ["AUTHOR = '王之涣' AND TITLE = '登鹳雀楼'", "AUTHOR = '畅当' AND TITLE = '登鹳雀楼'"],
  ["AUTHOR = '苏轼' AND CONTENT LIKE '明月几时有%'", "AUTHOR = '苏轼' AND TITLE = '答王巩'"],
];
for (const [known, obscure] of pairs) {
  assert.ok(fame(known) > fame(obscure), `${known} (${fame(known)}) above ${obscure} (${fame(obscure)})`);
}

// The game names the first poem in table order that holds a line: for a line that several
// poems share, that is the famous one.
for (const [line, author] of [['明月几时有', '苏轼'], ['山重水复疑无路', '陆游']]) {
  const first = query(`SELECT AUTHOR FROM TB100 WHERE CONTENT LIKE '%${line}%' ORDER BY rowid LIMIT 1`);
  assert.deepEqual(first.map((r) => r[0]), [author], `first poem holding ${line}`);
}
// The floor: the famous poems of db21.mdb reach the top tenth of the ranked poems, in db21.mdb
// and where they appear in TB100. The tenth is taken of the counts, a few of whose poems TB100
// leaves out, and the famous poems lifted to it add to the share: hence 11%.
const ranked = query('SELECT FAME FROM TB100 WHERE FAME > 0').map((r) => Number(r[0])).sort((a, b) => b - a);
const tenth = ranked[Math.floor(ranked.length * 0.11)];
const { default: MDBReader } = await import(path.join(here, '../../tools/npm/node_modules/mdb-reader/lib/node/index.js'));
const reader = new MDBReader(fs.readFileSync(db21File), { password: readIniValue(iniFile, 'Database', 'DatabasePassword') });
for (const table of ['TBZ300', 'TB112']) {
  for (const r of reader.getTable(table).getData()) {
    assert.ok(r.FAME >= tenth, `${table} ${r.TITLE} (${r.AUTHOR}): FAME ${r.FAME} below the top tenth ${tenth}`);
  }
}
for (const where of ["CONTENT LIKE '%疑是地上霜%' AND AUTHOR = '李白'", "CONTENT LIKE '%山重水复疑无路%'",
  "CONTENT LIKE '千山鸟飞绝%'", "CONTENT LIKE '%春眠不觉晓%' AND AUTHOR = '孟浩然'"]) {
  assert.ok(fame(where) >= tenth, `${where}: FAME ${fame(where)} below the top tenth ${tenth}`);
}
// Every poem of TBZ300 and TB112 is in TB100 in db21.mdb's text (an excerpt may stand inside the
// whole poem's row; where the two tables differ in a mark, the curriculum's is taken), and not
// twice under its poet.
const contents = query('SELECT AUTHOR, CONTENT FROM TB100');
const byText = new Map();
for (const [author, content] of contents) byText.set(content, [...(byText.get(content) ?? []), author]);
const words = (s) => s.replace(/[^\p{Script=Han}]/gu, '');
const textWords = contents.map(([, content]) => words(content));
for (const table of ['TBZ300', 'TB112']) {
  for (const r of reader.getTable(table).getData()) {
    const lines = r.CONTENT.split('\r\n').map(words);
    const held = byText.has(r.CONTENT) || textWords.some((content) => lines.every((l) => content.includes(l)));
    assert.ok(held, `${table} ${r.TITLE} (${r.AUTHOR}) is not in TB100 in its text`);
    const same = (byText.get(r.CONTENT) ?? []).filter((a) => a === r.AUTHOR);
    assert.ok(same.length <= 1, `${table} ${r.TITLE} (${r.AUTHOR}) is in TB100 ${same.length} times`);
  }
}

// The game credits a sentence to the first row that holds it: the poem it comes from, not a
// later poem quoting it. Sentences of school poems the table lacked are there.
const SENTENCE_BREAKS = '[\\t\\r\\n !,.:;?、。·…“”！（），４５：；？]';
const firstHolder = (sentence) => {
  const rows = query(`SELECT rowid, AUTHOR, TITLE, CONTENT FROM TB100 WHERE CONTENT LIKE '%${sentence}%' ORDER BY rowid`);
  const re = new RegExp(`(^|${SENTENCE_BREAKS})${sentence}(${SENTENCE_BREAKS}|$)`);
  return rows.find((r) => re.test(r[3]));
};
const credits = [
  ['桃花依旧笑春风', '崔护'],
  ['暗香浮动月黄昏', '林逋'],
  ['一片花飞减却春', '杜甫'],
  ['桃花流水鳜鱼肥', '张志和'],
  ['一春鱼鸟无消息', '秦观'],
  ['清明时节雨纷纷', '杜牧'],
  ['采菊东篱下', '陶渊明'],
  ['东篱把酒黄昏后', '李清照'],
  ['孔雀东南飞', null],
  ['唧唧复唧唧', null],
  ['千锤万凿出深山', '于谦'],
  ['青青园中葵', '汉乐府'],
  ['还君明珠双泪垂', '张籍'],
  ['今春看又过', '杜甫'],
];
for (const [sentence, author] of credits) {
  const hit = firstHolder(sentence);
  assert.ok(hit, `no row holds the sentence ${sentence}`);
  if (author) assert.equal(hit[1], author, `${sentence} is credited to ${hit[1]}《${hit[2]}》`);
}
assert.deepEqual(query("SELECT TITLE FROM TB100 WHERE AUTHOR = '李清照' AND CONTENT LIKE '%东篱把洒%'"), []);

// A row that is a school poem or one of 唐诗三百首 as a whole is named as students learn it:
// its title, and the poet and dynasty of the textbooks.
const namedHolders = [
  ['劝君更尽一杯酒', '送元二使安西', '王维', '唐'],
  ['锄禾日当午', '悯农', '李绅', '唐'],
  ['同是天涯沦落人', '琵琶行', '白居易', '唐'],
  ['碧海青天夜夜心', '嫦娥', '李商隐', '唐'],
  ['人比黄花瘦', '醉花阴', '李清照', '宋'],
  ['流水落花春去也', '浪淘沙', '李煜', '五代'],
  ['望尽天涯路', '蝶恋花', '晏殊', '宋'],
  ['风吹草低见牛羊', '敕勒歌', '北朝民歌', '南北朝'],
  // A copy under a generic title (绝句) and another poet's name gives way to the poem itself.
  ['今朝有酒今朝醉', '自遣', '罗隐', '唐'],
];
for (const [sentence, title, author, dynasty] of namedHolders) {
  const hit = firstHolder(sentence);
  assert.ok(hit, `no row holds the sentence ${sentence}`);
  const [[era]] = query(`SELECT DYNASTY FROM TB100 WHERE rowid = ${hit[0]}`);
  assert.ok(hit[2].startsWith(title) && hit[1] === author && era === dynasty,
    `${sentence} is credited to 《${hit[2]}》【${era}】${hit[1]}, expected 《${title}》【${dynasty}】${author}`);
}
// The rulers of 南唐 under their names, not the temple names 全唐诗 files them under.
assert.deepEqual(query("SELECT COUNT(*) FROM TB100 WHERE AUTHOR IN ('后主煜', '中主璟', '南唐嗣主李璟', '南唐先主李昪')"), [['0']]);

// The best-known rows are poems, whole and readable: no fragment, note, lost word or empty row
// among the first thousand by FAME. The curriculum's 诗经 poems are among the known ones.
const top = query('SELECT TITLE, AUTHOR, CONTENT, FAME FROM TB100 ORDER BY FAME DESC LIMIT 1000');
for (const [title, author, content] of top) {
  const where = `${title} (${author})`;
  assert.ok(!/^句|集句|^残句|^断句/.test(title), `${where}: a fragment among the best known`);
  assert.ok(!/[□（）()〖〗{}【】]|……|按：/.test(content), `${where}: notes or lost words among the best known`);
  assert.ok((content.match(/[，。？！；]/g) ?? []).length >= 2, `${where}: too little verse among the best known`);
}
for (const title of ['关雎', '蒹葭', '静女']) {
  assert.ok(fame(`TITLE = '${title}' AND DYNASTY = '先秦'`) >= tenth, `${title} below the floor`);
}
// The hint's poem for the keyword 月 (the best-known row holding a sentence with 月) is a school
// poem or one of 唐诗三百首.
const school = new Set(['TBZ300', 'TB112'].flatMap((t) => reader.getTable(t).getData().map((r) => r.CONTENT)));
const moon = query("SELECT TITLE, AUTHOR, CONTENT FROM TB100 WHERE CONTENT LIKE '%月%' ORDER BY FAME DESC, rowid LIMIT 1")[0];
assert.ok([...school].some((c) => moon[2].includes(c.split('\r\n')[0])), `keyword 月: ${moon[0]} (${moon[1]})`);

console.log(`poems.sqlite: ${checked} poems in code page 936, ${[...perDynasty].map(([d, n]) => `${d} ${n}`).join(', ')}`);
