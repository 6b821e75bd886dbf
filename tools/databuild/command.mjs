// The data build's scripts are commands and modules the tests import: each runs its main only
// when node was started with it, and a failure ends it with its message and status 1.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';

export function runAsCommand(moduleUrl, main, name = 'databuild') {
  if (!process.argv[1] || fs.realpathSync(process.argv[1]) !== fs.realpathSync(fileURLToPath(moduleUrl))) return;
  try {
    main();
  } catch (e) {
    process.stderr.write(`${name}: ${e.message}\n`);
    process.exit(1);
  }
}
