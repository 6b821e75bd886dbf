// Unit tests of the preparation of TB100 (其他诗词): cleaning, variant forms, poets' names, the
// poems before 唐, FAME and the order that credits a shared line to its origin. Run with `node --test`.
// SPDX-License-Identifier: GPL-3.0-or-later
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fullNames, shijingSource, textbookAuthor, textbookDynasty } from '../../tools/databuild/authors.mjs';
import { dropDuplicates, famousRowsMissing, nameAsFamous, tb100Rows, tidyTitle } from '../../tools/databuild/corpus_db.mjs';
import { isJunk, quoteFame, rowFame, TOP_BAND } from '../../tools/databuild/corpus_fame.mjs';
import { fameKey } from '../../tools/databuild/fame.mjs';
import { orderForCredit, quotes } from '../../tools/databuild/origin_order.mjs';
import { birthYear } from '../../tools/databuild/poet_dates.mjs';
import { cleanPoemLines, gameSentences, hasVerse, maskLostClauses } from '../../tools/databuild/text_clean.mjs';
import { completeTruncated, setSize } from '../../tools/databuild/truncated.mjs';
import { inGb2312, toStandardForms, variantTable } from '../../tools/databuild/variant_table.mjs';
import { parseCsv, wernerorLines } from '../../tools/databuild/werneror.mjs';

test('the game cuts five- and seven-character clauses at its breaks only', () => {
  const cases = [
    ['床前明月光，疑是地上霜。', ['床前明月光', '疑是地上霜']],
    ['白日依山尽,黄河入海流.', ['白日依山尽', '黄河入海流']],
    ['床前□月光，疑是地上霜。', ['床前□月光', '疑是地上霜']], // □ counts like a character
    ['《静夜》思故乡', ['《静夜》思故乡']],
    ['千山鸟飞绝万径人踪灭', []],
    ['', []],
  ];
  for (const [text, want] of cases) assert.deepEqual(gameSentences(text), want, text);
});

test('editors’ additions leave the text; the verse stays as it was', () => {
  const cases = [
    [['春眠不觉晓(晓 一作：早)，处处闻啼鸟。'], ['春眠不觉晓，处处闻啼鸟。']],
    [['度岭方辞国，停轺一望家。（按《度大臾岭》二首，', '《全唐诗》仅载「其一」，兹补「其二」。）'], ['度岭方辞国，停轺一望家。']],
    [['江南好，风景旧曾谙。（按：此首见', '某书卷三'], ['江南好，风景旧曾谙。']], // a note left open runs to the end
    [['〖1〗日出江花红胜火〖2〗', '〖诗略〗'], ['日出江花红胜火。']],
    [['青山{巩/言}北郭，白水绕东城。'], ['青山□北郭，白水绕东城。']], // a described character is a lost one
    [['[一]少小离家老大回，[晏]音无改鬓毛衰。'], ['少小离家老大回，晏音无改鬓毛衰。']],
    [['  明月松间照  ', '。。', ''], ['明月松间照。']],
    [['被唾如今见亦羞。', '按：《全唐诗》卷八一○收此首，缺题，今重录。'], ['被唾如今见亦羞。']],
  ];
  for (const [lines, want] of cases) assert.deepEqual(cleanPoemLines(lines), want, lines.join('/'));
});

test('a clause with a lost character is no sentence; the others still are', () => {
  const cases = [
    ['床前□月光，疑是地上霜。', '……，疑是地上霜。'],
    ['□□□□□，□□□□□。', '……。'],
    ['一□二三里，烟村四五家。', '……，烟村四五家。'],
    ['鹅，鹅，鹅，曲项向天歌。', '鹅，鹅，鹅，曲项向天歌。'],
  ];
  for (const [line, want] of cases) {
    const masked = maskLostClauses(line);
    assert.equal(masked, want);
    assert.ok(gameSentences(masked).every((s) => !s.includes('□')));
  }
  assert.equal(hasVerse(maskLostClauses('□□□□□，□□□□□。')), false);
  assert.equal(hasVerse('。'), false);
  assert.equal(hasVerse('日暮苍山远'), true);
});

test('variant table: dictionary pairs outside GB 2312 point at the standard form; GB 2312 stays', () => {
  assert.ok(inGb2312('隐') && !inGb2312('隠') && inGb2312('沈'));
  const pairs = [['隱', '隠', 'JPVariants'], ['疎', '疏', 'JPVariants'], ['芸', '藝', 'JPShinjitaiCharacters'],
    ['說', '説', 'TWVariants']];
  const simplify = (chars) => chars.map((c) => ({ 隱: '隐', 藝: '艺', 說: '说', 説: '说' })[c] ?? c);
  const table = variantTable(pairs, simplify, [['遶', '绕']]);
  assert.equal(table.get('隠').standard, '隐');
  assert.equal(table.get('疎').standard, '疏');
  assert.equal(table.get('遶').from, 'data/variant_forms.tsv');
  assert.equal(table.has('芸'), false); // a character of the standard set
  assert.equal(table.has('説'), false); // the simplifier's business, not a variant
  const counts = new Map();
  assert.equal(toStandardForms('隠者疎遶', table, counts), '隐者疏绕');
  assert.deepEqual([...counts], [['隠', 1], ['疎', 1], ['遶', 1]]);
});

test('poets as the textbooks name them', () => {
  const cases = [['陶潜', '陶渊明'], ['两汉乐府', '汉乐府'], ['无名氏', '佚名'], ['', '佚名'], ['作者未详', '佚名'], ['李白', '李白'],
    ['后主煜', '李煜'], ['南唐嗣主李璟', '李璟']];
  for (const [a, want] of cases) assert.equal(textbookAuthor(a), want);
  // 全唐诗 files the poets of 南唐 under 唐; the textbooks date them 五代.
  assert.equal(textbookDynasty('李煜', '唐'), '五代');
  assert.equal(textbookDynasty('冯延巳', '唐'), '五代');
  assert.equal(textbookDynasty('李白', '唐'), '唐');
  assert.equal(textbookDynasty('李煜', '五代'), '五代');
  assert.equal(textbookAuthor('向', new Map([['向', '向子諲']])), '向子諲');
  assert.equal(shijingSource('国风', '秦风'), '诗经·秦风');
  assert.equal(shijingSource('小雅', '鹿鸣之什'), '诗经·小雅');
  assert.equal(shijingSource('颂', '周颂'), '诗经·周颂');
  // A cut name takes the one name of the list that starts with it and has no poems of its own.
  const names = ['向', '向滈', '向子諲', '张', '张先', '张炎', '陆', '陆游妾'];
  const used = new Set(['向', '向滈', '张', '张先', '陆']);
  assert.deepEqual([...fullNames(names, used)], [['向', '向子諲'], ['张', '张炎']]);
});

test('Werneror CSV: quoted fields, one-string texts cut into lines, "?" as a lost character', () => {
  const csv = '"题目","朝代","作者","内容"\n"长歌行","汉","两汉乐府","青青园中葵，朝露待日晞。阳春布德泽，万物生光辉。"\n' +
    '"a ""b"", c","汉","x","汤谷?只。"\r\n';
  const rows = parseCsv(csv);
  assert.deepEqual(rows[2], ['a "b", c', '汉', 'x', '汤谷?只。']);
  assert.deepEqual(wernerorLines(rows[1][3]), ['青青园中葵，朝露待日晞。', '阳春布德泽，万物生光辉。']);
  assert.deepEqual(wernerorLines('汤谷?只。魂乎归徕！'), ['汤谷□只。', '魂乎归徕！']);
});

test('rows: cleaned, standard forms, no verse no row, the poet renamed', () => {
  const poems = [
    { src: 'werneror', dynasty: '魏晋', author: '陶潜', title: '饮酒 其五', lines: ['结庐在人境，而无车马喧。（按：一作諠）'] },
    { src: 'song', dynasty: '宋', author: '某', title: '句', lines: ['□□□□□，□□□□□。'] },
    { src: 'song', dynasty: '宋', author: '某', title: '空', lines: ['。'] },
    { src: 'tang', dynasty: '唐', author: '某', title: '隠者', lines: ['隠者疎遶石，蔷薇粧满枝。'] },
  ];
  const { rows, removed } = tb100Rows(poems, { fallbacks: new Map() });
  assert.deepEqual(rows.map((r) => [r.author, r.title, r.content]), [
    ['陶渊明', '饮酒 其五', '结庐在人境，而无车马喧。'],
    ['某', '隐者', '隐者疏绕石，蔷薇妆满枝。'],
  ]);
  assert.deepEqual(removed, { song: 2 });
});

test('duplicates: one row per author and verse, the preferred one kept', () => {
  const rows = [
    { author: '王昌龄', title: '相和歌辞 从军行 四', content: '青海长云暗雪山，孤城遥望玉门关。' },
    { author: '王昌龄', title: '从军行七首 四', content: '青海长云暗雪山。孤城遥望玉门关！' },
    { author: '某', title: '从军行', content: '青海长云暗雪山，孤城遥望玉门关。' },
  ];
  assert.equal(dropDuplicates(rows, (r) => !r.title.includes('歌辞')), 1);
  assert.deepEqual(rows.map((r) => r.title), ['从军行七首 四', '从军行']);
});

test('school poems no row holds become rows, each once, in the curriculum text', () => {
  const famous = [
    { table: 'TBZ300', title: '清明', author: '杜牧', dynasty: '唐', content: '清明时节雨纷纷，路上行人欲断魂。', fame: 9 },
    { table: 'TB112', title: '清明', author: '杜牧', dynasty: '唐', content: '清明时节雨纷纷，路上行人欲断魂。', fame: 8 },
    { table: 'TB112', title: '静夜思', author: '李白', dynasty: '唐', content: '床前明月光，疑是地上霜。', fame: 8 },
  ];
  const added = famousRowsMissing(famous, new Set([2]));
  assert.deepEqual(added.map((r) => [r.title, r.famous]), [['清明', 1]]);
});

test('FAME: school poems at the top, junk below the floor, generic titles borrow no hits', () => {
  const floor = 7000;
  const hits = new Map([[fameKey('甲', '句'), 9900], [fameKey('乙', '登楼'), 8500], [fameKey('丙', '无题'), 9500],
    [fameKey('丁', '春望'), 5000]]);
  const verse = '国破山河在，城春草木深。感时花溅泪，恨别鸟惊心。';
  const rows = [
    { author: '甲', title: '句', content: '霜洲枫落尽，月馆竹生寒。' },
    { author: '乙', title: '登楼', content: verse },
    { author: '丙', title: '无题', content: verse },
    { author: '丁', title: '春望', content: verse, member: true, memberFame: 8000 },
    { author: '戊', title: '关雎', content: '关关雎鸠，在河之洲。窈窕淑女，君子好逑。', member: true, memberFame: 0 },
    { author: '己', title: '梅', content: '众芳摇落独暄妍，占尽风情向小园。', quoted: 100 },
    { author: '庚', title: '集句', content: verse, anthology: '千家诗' },
    { author: '辛', title: '残篇', content: '……，城春草木深。感时花溅泪，恨别鸟惊心。', anthology: '千家诗' },
  ];
  rowFame(rows, { fame: hits, floor });
  const f = Object.fromEntries(rows.map((r) => [r.author, r.fame]));
  assert.ok(f.甲 < floor, 'a fragment');
  assert.equal(f.乙, 8500);
  assert.equal(f.丙, 0, 'a generic title');
  assert.ok(f.丁 >= TOP_BAND && f.戊 >= TOP_BAND, 'school poems, 诗经 included');
  assert.ok(f.丁 > f.戊);
  assert.equal(f.己, TOP_BAND - 1, 'the origin of a line a hundred poets borrow');
  assert.ok(f.庚 < floor && f.辛 < floor, 'a 集句 and a row with lost words, whatever anthology');
  assert.equal(quoteFame(2, floor), 0);
  assert.equal(quoteFame(3, floor), floor);
  assert.equal(isJunk({ title: '山园小梅', content: verse }), false);
});

test('birth years from the author lists, in either numerals', () => {
  const cases = [['林逋（九六八～一○二八），字君复', 968], ['苏轼：(1037-1101) 北宋文学家', 1037], ['字子美', null],
    ['（二○一五～）', null]];
  for (const [desc, want] of cases) assert.equal(birthYear(desc), want, desc);
});

test('a shared line goes to its origin: school poem, then earliest poet, quoting poems after', () => {
  const row = (title, author, dynasty, fame, content, extra = {}) => ({ title, author, dynasty, fame, content, ...extra });
  const rows = [
    row('胡笳十八拍十八首 其一六', '王安石', '宋', 9000, '桃花依旧笑春风，去年今日此门中。'),
    row('即事五首 其三', '王安石', '宋', 8999, '暗香浮动月黄昏，晴日烘香带露痕。'),
    row('曲江', '米芾', '宋', 8800, '一片花飞减却春，风飘万点正愁人。'),
    row('晏相公西园雪后栽梅', '韩维', '宋', 8364, '暗香浮动月黄昏，何处飘来一段云。'),
    row('山园小梅', '林逋', '宋', 7950, '疏影横斜水清浅，暗香浮动月黄昏。'),
    row('曲江二首', '杜甫', '唐', 7000, '一片花飞减却春，风飘万点正愁人。'),
    row('题都城南庄', '崔护', '唐', 100, '人面不知何处去，桃花依旧笑春风。'),
    row('春日', '某', '唐', 50, '人面不知何处去，一枝红杏出墙来。', { member: true }),
  ];
  const births = new Map([['王安石', 1021], ['韩维', 1017], ['林逋', 967], ['米芾', 1051]]);
  const { changed, examples } = orderForCredit(rows, births);
  const first = (s) => rows.find((r) => gameSentences(r.content).includes(s)).author;
  assert.equal(first('桃花依旧笑春风'), '崔护');
  assert.equal(first('暗香浮动月黄昏'), '林逋');
  assert.equal(first('一片花飞减却春'), '杜甫');
  assert.equal(first('人面不知何处去'), '某'); // a school poem before an earlier poet
  assert.equal(changed, examples.length);
  assert.ok(examples.some((e) => e.sentence === '暗香浮动月黄昏' && e.was.author === '王安石' && e.now.author === '林逋'));
  assert.ok(quotes({ title: '次韵子瞻' }, '明月几时有') && quotes({ title: '赋得明月几时有' }, '明月几时有'));
  assert.ok(!quotes({ title: '水调歌头' }, '明月几时有'));
});

test('titles lose the quotation marks an edition left unpaired, keep paired ones', () => {
  const cases = [['凉州词二首” 一', '凉州词二首 一'], ['赋得“古原草”送别', '赋得“古原草”送别'], ['  山  居 ', '山 居']];
  for (const [title, want] of cases) assert.equal(tidyTitle(title), want);
});

test('a 全唐诗 poem that lost its last lines is completed from the other edition, and only then', () => {
  const edition = [
    { author: '杜甫', title: '绝句二首', lines: ['迟日江山丽，春风花草香。泥融飞燕子，沙暖睡鸳鸯。', '江碧鸟逾白，山青花欲燃。今春看又过，何日是归年。'] },
    // Four paragraphs for two poems: where one poem ends is not known.
    { author: '韦应物', title: '秋夜二首', lines: ['庭树转萧萧，阴虫还戚戚。', '独向高斋眠，夜闻寒雨滴。', '霜露已凄凄，星汉复昭回。', '朔风中夜起，惊鸿千里来。'] },
    { author: '崔涂', title: '巫山庙', lines: ['双黛俨如嚬，应伤故国春。江山非旧主，云雨是前身。', '梦觉传词客，灵犹福楚人。不知千载后，何处又为神。'] },
    // The edition breaks off itself.
    { author: '张籍', title: '节妇吟，寄东平李司空师道', lines: ['君知妾有夫，赠妾双明珠。', '妾家高楼连苑起，良人执戟明光里。知君用心如日月，'] },
    { author: '王维', title: '相思', lines: ['红豆生南国，秋来发几枝。愿君多采撷，此物最相思。'] },
  ];
  const poem = (author, title, lines) => ({ src: 'tang', author, title, lines });
  const poems = [
    poem('杜甫', '绝句二首 二', ['江碧鸟逾白，山青花欲燃。']),
    poem('韦应物', '秋夜二首 一', ['庭树转萧萧，阴虫还戚戚。', '独向高斋眠，夜闻寒雨滴。']),
    poem('崔涂', '巫山庙', ['双黛俨如嚬，应伤故国春。', '江山非旧主，云雨是前身。', '梦觉传词客，灵犹福楚人。']),
    poem('张籍', '节妇吟，寄东平李司空师道', ['君知妾有夫，赠妾双明珠。']),
    // Another reading is another poem, not a shorter copy.
    poem('王维', '相思', ['红豆生南国，春来发几枝。']),
    poem('杜甫', '句', ['江碧鸟逾白，山青花欲燃。']),
    { ...poem('崔涂', '巫山庙', ['双黛俨如嚬，应伤故国春。']), src: 'song' },
  ];
  assert.equal(completeTruncated(poems, edition), 2);
  assert.deepEqual(poems.map((p) => p.lines.length), [2, 2, 4, 1, 1, 1, 1]);
  assert.deepEqual(poems[0].lines, ['江碧鸟逾白，山青花欲燃。', '今春看又过，何日是归年。']);
  assert.equal(poems[2].lines[3], '不知千载后，何处又为神。');
  assert.deepEqual(['绝句二首', '拟古诗十二首', '杂诗二十首', '咏怀八十二首', '秋夜'].map(setSize), [2, 12, 20, 82, 0]);
});

test('a row that is a famous poem as a whole takes its title; an anonymous one its poet too', () => {
  const famous = [
    { title: '悯农（其二）', author: '李绅', dynasty: '唐', content: '锄禾日当午，汗滴禾下土。\r\n谁知盘中餐，粒粒皆辛苦。' },
    { title: '敕勒歌', author: '北朝民歌', dynasty: '北朝', content: '敕勒川，阴山下。' },
  ];
  const rows = [
    { src: 'tang', title: '古风二首 二', author: '李绅', dynasty: '唐', content: famous[0].content, famous: 0 },
    { src: 'werneror', title: '敕勒歌', author: '佚名', dynasty: '隋', content: famous[1].content, famous: 1 },
    // An extract keeps its own name.
    { src: 'tang', title: '古风二首', author: '李绅', dynasty: '唐', content: `${famous[0].content}\r\n春种一粒粟，秋收万颗子。`, famous: 0 },
  ];
  assert.equal(nameAsFamous(rows, famous), 2);
  assert.deepEqual(rows.map((r) => [r.title, r.author, r.dynasty]),
    [['悯农（其二）', '李绅', '唐'], ['敕勒歌', '北朝民歌', '南北朝'], ['古风二首', '李绅', '唐']]);
});
