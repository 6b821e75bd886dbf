// Reads an .mdb file with mdb-reader and checks it against the JSON description it was built
// from (the mdbmake input format): table names in order, column names and types, the row
// count, every value (NULL and "" told apart) and the database password.
//
//   node check_mdb_reader.mjs FILE.mdb EXPECTED.json NODE_MODULES_DIR [PASSWORD]
//
// PASSWORD, when given, replaces the one in the JSON (files made with --password-file).
// Exit code 0 when everything matches, 1 with the first differences on stderr otherwise.
// SPDX-License-Identifier: GPL-3.0-or-later
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [mdbPath, jsonPath, modulesDir, passwordArg] = process.argv.slice(2);
if (!mdbPath || !jsonPath || !modulesDir) {
    console.error("usage: check_mdb_reader.mjs FILE.mdb EXPECTED.json NODE_MODULES_DIR [PASSWORD]");
    process.exit(2);
}
const entry = join(modulesDir, "mdb-reader", "lib", "node", "index.js");
const { default: MDBReader } = await import(pathToFileURL(entry).href);

const expected = JSON.parse(readFileSync(jsonPath, "utf8"));
const reader = new MDBReader(readFileSync(mdbPath));
const problems = [];
const report = (text) => {
    if (problems.length < 20) problems.push(text);
};
const show = (v) => JSON.stringify(v)?.slice(0, 120);

const wantPassword = passwordArg ?? expected.password ?? "";
const gotPassword = reader.getPassword() ?? "";
if (gotPassword !== wantPassword) report(`password: got ${show(gotPassword)}, want ${show(wantPassword)}`);

const wantNames = expected.tables.map((t) => t.name);
const gotNames = reader.getTableNames();
if (show(gotNames) !== show(wantNames)) report(`tables: got ${show(gotNames)}, want ${show(wantNames)}`);

let rowsChecked = 0;
for (const want of expected.tables) {
    if (!gotNames.includes(want.name)) continue;
    const table = reader.getTable(want.name);
    const columns = table.getColumns();
    const wantColumns = want.columns.map((c) => ({
        name: c.name,
        type: c.type,
        size: c.type === "long" ? 4 : c.type === "text" ? 2 * (c.size ?? 255) : 0,
    }));
    const gotColumns = columns.map((c) => ({ name: c.name, type: c.type, size: c.size }));
    if (show(gotColumns) !== show(wantColumns)) {
        report(`${want.name} columns: got ${JSON.stringify(gotColumns)}, want ${JSON.stringify(wantColumns)}`);
        continue;
    }
    if (table.rowCount !== want.rows.length) report(`${want.name} rowCount: got ${table.rowCount}, want ${want.rows.length}`);
    const data = table.getData();
    if (data.length !== want.rows.length) report(`${want.name}: got ${data.length} rows, want ${want.rows.length}`);
    const n = Math.min(data.length, want.rows.length);
    for (let r = 0; r < n; ++r) {
        want.columns.forEach((c, i) => {
            const got = data[r][c.name];
            const exp = want.rows[r][i];
            if (got !== exp) report(`${want.name} row ${r + 1} ${c.name}: got ${show(got)}, want ${show(exp)}`);
        });
    }
    rowsChecked += n;
}

if (problems.length > 0) {
    console.error(problems.join("\n"));
    process.exit(1);
}
console.log(`mdb-reader: ${expected.tables.length} tables, ${rowsChecked} rows match`);
