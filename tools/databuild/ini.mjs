// Reads one value from an INI file: "[Section]" headers, "key=value" lines, ";" comments.
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';

export function parseIniValue(text, section, key) {
  let current = '';
  for (const raw of text.replace(/^\uFEFF/, '').split(/\r?\n/)) {
    const line = raw.trim();
    if (line === '' || line.startsWith(';') || line.startsWith('#')) continue;
    const head = /^\[(.*)\]$/.exec(line);
    if (head) {
      current = head[1].trim();
      continue;
    }
    const eq = line.indexOf('=');
    if (eq < 0) continue;
    if (current.toLowerCase() === section.toLowerCase() &&
        line.slice(0, eq).trim().toLowerCase() === key.toLowerCase()) {
      return line.slice(eq + 1).trim();
    }
  }
  return null;
}

export function readIniValue(file, section, key) {
  return parseIniValue(fs.readFileSync(file, 'utf8'), section, key);
}
