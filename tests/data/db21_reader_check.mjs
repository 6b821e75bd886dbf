// Reads the built db21.mdb with mdb-reader, a reader independent of mdbtools and of our writer:
// the tables, their row counts and the database password must be as the build made them.
// With the build's report of differences (third argument) it also checks that every difference
// of a school text from a second source has been judged.
//   node db21_reader_check.mjs DB21.mdb SETTINGS.ini [TB112-DIFFERENCES.tsv]
// SPDX-License-Identifier: GPL-3.0-or-later
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { readIniValue } from '../../tools/databuild/ini.mjs';
import { readCurriculum } from '../../tools/databuild/curriculum.mjs';
import { variantsIn } from '../../tools/databuild/text_rules.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { default: MDBReader } = await import(path.join(here, '../../tools/npm/node_modules/mdb-reader/lib/node/index.js'));

const [dbFile, iniFile, differencesFile] = process.argv.slice(2);
if (!fs.existsSync(dbFile)) {
  console.log(`skipped: ${dbFile} was not built`);
  process.exit(0);
}
const password = readIniValue(iniFile, 'Database', 'DatabasePassword');
const reader = new MDBReader(fs.readFileSync(dbFile), { password });
assert.equal(reader.getPassword(), password);
assert.deepEqual(reader.getTableNames().sort(), ['TB112', 'TBZ300']);

const tang = reader.getTable('TBZ300');
assert.deepEqual(tang.getColumnNames(), ['ID', 'TITLE', 'AUTHOR', 'DYNASTY', 'CONTENT', 'FAME']);
const tangRows = tang.getData();
assert.equal(tangRows.length, 313);
assert.equal(tangRows[0].TITLE, '感遇·其一');

const school = reader.getTable('TB112');
assert.deepEqual(school.getColumnNames(), ['ID', 'SENWORDS', 'TITLE', 'AUTHOR', 'DYNASTY', 'CONTENT', 'FAME']);
const rows = school.getData();
// One row per listed poem, in the list's order, with the list's titles and poets.
const listed = readCurriculum(path.join(here, '../../data/curriculum.tsv'));
assert.deepEqual(rows.map((r) => [r.ID, r.TITLE, r.AUTHOR]), listed.map((e) => [e.id, e.title, e.author]));
// Modern verse stays out of the classical curriculum.
assert.equal(rows.filter((r) => r.AUTHOR === '毛泽东').length, 0);
// The textbooks write the standard forms; no variant form of the list is left.
for (const r of rows) assert.deepEqual(variantsIn(r.CONTENT), [], `${r.ID} ${r.TITLE}`);
if (differencesFile) {
  const report = fs.readFileSync(differencesFile, 'utf8').split('\n');
  const unresolved = report.filter((l) => l.endsWith('\tUNRESOLVED'));
  assert.deepEqual(unresolved, [], 'differences of school texts nobody has judged');
  // Every school poem is compared with a second witness (a corpus, an edition or a page).
  const unchecked = report.filter((l) => l.endsWith('\tUNCHECKED'));
  assert.deepEqual(unchecked, [], 'school texts without a second source');
}
const quiet = rows.find((r) => r.TITLE === '静夜思');
assert.equal(quiet.CONTENT, '床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。');
assert.equal(quiet.SENWORDS, 5);
console.log(`db21.mdb: ${tangRows.length} + ${rows.length} rows read back, password as shipped, no variant forms`);
