// Reads the built db21.mdb with mdb-reader, a reader independent of mdbtools and of our writer:
// the tables, their row counts and the database password must be as the build made them.
//   node db21_reader_check.mjs DB21.mdb SETTINGS.ini
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { readIniValue } from '../../tools/databuild/ini.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { default: MDBReader } = await import(path.join(here, '../../tools/npm/node_modules/mdb-reader/lib/node/index.js'));

const [dbFile, iniFile] = process.argv.slice(2);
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
assert.deepEqual(rows.map((r) => r.ID), Array.from({ length: 342 }, (_, i) => i + 1));
const quiet = rows.find((r) => r.TITLE === '静夜思');
assert.equal(quiet.CONTENT, '床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。');
assert.equal(quiet.SENWORDS, 5);
console.log(`db21.mdb: ${tangRows.length} + ${rows.length} rows read back, password as shipped`);
