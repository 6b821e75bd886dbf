// The readings of the built poems.sqlite (其他诗词): every poem of 千家诗, 唐诗三百首 and 宋词三百首
// is accepted clause by clause as the anthology prints it and credited to its poet; lines players
// say in other readings, and the famous lines of 明 and 清, are accepted and credited; READINGS
// holds only what the game may take (a sentence of its row and a reading of the same length
// that differs in one or two places).
//   node poems_readings_check.mjs POEMS.sqlite DB21.mdb SETTINGS.ini CACHE_DIR
// SPDX-License-Identifier: GPL-3.0-or-later
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { anthologyPoems, anthologyPoets } from '../../tools/databuild/anthology_readings.mjs';
import { readIniValue } from '../../tools/databuild/ini.mjs';
import { loadCheckEditions } from '../../tools/databuild/check_editions.mjs';
import { loadCorpus } from '../../tools/databuild/corpus.mjs';
import { tb100Rows } from '../../tools/databuild/corpus_db.mjs';
import { LAST_DEATH_YEAR, MODERN_DYNASTY, readModernPoets } from '../../tools/databuild/modern_poets.mjs';
import { differences, parseReadings } from '../../tools/databuild/readings.mjs';
import { fixAuthor } from '../../tools/databuild/tang300.mjs';
import { gameSentences } from '../../tools/databuild/text_clean.mjs';

const [dbFile, db21File, iniFile, cacheDir] = process.argv.slice(2);
if (!fs.existsSync(dbFile)) {
  // Under CI a table that was not built is a failure, not a skip.
  if (process.env.CI) throw new Error(`${dbFile} was not built`);
  console.log(`skipped: ${dbFile} was not built`);
  process.exit(0);
}

const US = '\x1f';
const RS = '\x1e';
const query = (sql) => execFileSync('sqlite3', ['-readonly', '-separator', US, '-newline', RS, dbFile, sql],
  { encoding: 'utf8', maxBuffer: 1 << 30 }).split(RS).filter((r) => r !== '').map((r) => r.split(US));

const columns = query('PRAGMA table_info(TB100)').map((r) => r[1]);
assert.ok(columns.includes('READINGS'), `TB100 has no READINGS column: ${columns.join(', ')}`);

// The game credits a line to the first row in table order holding it as a sentence or a reading.
const credit = new Map();
const bad = [];
for (const [rowid, author, dynasty, content, readings] of query(
  'SELECT rowid, AUTHOR, DYNASTY, CONTENT, COALESCE(READINGS, \'\') FROM TB100 ORDER BY rowid')) {
  const own = gameSentences(content);
  for (const s of own) if (!credit.has(s)) credit.set(s, { author, dynasty });
  const ownSet = new Set(own);
  for (const [s, r, ...rest] of parseReadings(readings)) {
    const ok = rest.length === 0 && ownSet.has(s) && r !== undefined && /^\p{Script=Han}+$/u.test(r) &&
      [...r].length === [...s].length && differences(s, r) >= 1 && differences(s, r) <= 2;
    if (!ok) bad.push(`row ${rowid}: ${JSON.stringify([s, r, ...rest])}`);
    else if (!credit.has(r)) credit.set(r, { author, dynasty });
  }
}
assert.deepEqual(bad.slice(0, 20), [], `${bad.length} malformed READINGS entries`);

// The anthologies as chinese-poetry prints them, in the table's forms (the data build's cleaning).
const editions = loadCheckEditions({ cacheDir });
const anthologies = [
  ...loadCorpus({ cacheDir }).filter((p) => p.src === 'qianjia').map((p) => ({ ...p, src: '千家诗' })),
  ...editions.filter((p) => p.src === 'tangshi300').map((p) => ({ ...p, src: '唐诗三百首', author: fixAuthor(p.title, p.author) })),
  ...editions.filter((p) => p.src === 'songci300').map((p) => ({ ...p, src: '宋词三百首' })),
];
// The poets as the anthologies name them, 唐诗三百首's as TBZ300 does.
const here = path.dirname(fileURLToPath(import.meta.url));
const { default: MDBReader } = await import(path.join(here, '../../tools/npm/node_modules/mdb-reader/lib/node/index.js'));
const reader = new MDBReader(fs.readFileSync(db21File), { password: readIniValue(iniFile, 'Database', 'DatabasePassword') });
const tbz300 = reader.getTable('TBZ300').getData().map((r) => ({ author: r.AUTHOR ?? '', content: r.CONTENT ?? '' }));
const poems = anthologyPoems(tb100Rows(anthologies).rows, tbz300);
assert.ok(poems.length > 800, `only ${poems.length} anthology poems read`);
// A poem the anthology prints under two poets may go to either.
const poetsOf = anthologyPoets(poems);
const refused = [];
for (const p of poems) {
  const wrong = gameSentences(p.content).filter((s) => !poetsOf.get(s).has(credit.get(s)?.author));
  if (wrong.length) {
    refused.push(`${p.anthology}《${p.title}》${p.author}: ${wrong.map((s) => `${s}→${credit.get(s)?.author ?? 'refused'}`).join(' ')}`);
  }
}
assert.deepEqual(refused, [], `${refused.length} anthology poems not accepted as printed and credited to their poet`);

// Lines said in play: other readings, 明 and 清, and lines a later poem quotes.
const lines = [
  ['傍花随柳过前川', ['程颢']],
  ['时人不识余心乐', ['程颢']],
  ['望花随柳过前川', ['程颢']],
  ['草木知春不久归', ['韩愈']],
  ['应嫌屐齿印苍苔', ['叶绍翁']],
  ['满城尽戴黄金甲', ['黄巢']],
  ['回乐峰前沙似雪', ['李益']],
  ['回乐烽前沙似雪', ['李益']],
  ['庭院深深深几许', ['欧阳修', '冯延巳']],
  ['滚滚长江东逝水', ['杨慎']],
  ['苟利国家生死以', ['林则徐']],
  ['我自横刀向天笑', ['谭嗣同']],
  ['桃花坞里桃花庵', ['唐寅']],
  ['十有九人堪白眼', ['黄景仁']],
  ['我劝天公重抖擞', ['龚自珍']],
  ['落红不是无情物', ['龚自珍']],
  ['床前明月光', ['李白']],
];
for (const [line, poets] of lines) {
  assert.ok(poets.includes(credit.get(line)?.author), `${line}: credited to ${credit.get(line)?.author ?? 'nobody'}, not ${poets}`);
}

// Poets of the late collections are in only where they died by 1975.
const modern = readModernPoets();
for (const [author] of query(`SELECT DISTINCT AUTHOR FROM TB100 WHERE DYNASTY = '${MODERN_DYNASTY}'`)) {
  const died = modern.get(author);
  assert.ok(died && died <= LAST_DEATH_YEAR, `${author} (${MODERN_DYNASTY}): died ${died ?? 'unknown'}`);
}
for (const [name, died] of modern) {
  if (died && died <= LAST_DEATH_YEAR) continue;
  assert.deepEqual(query(`SELECT COUNT(*) FROM TB100 WHERE AUTHOR = '${name}'`), [['0']], `${name} must be left out`);
}
console.log(`${poems.length} anthology poems accepted as printed; ${credit.size} lines`);
