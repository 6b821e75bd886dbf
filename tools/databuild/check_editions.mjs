// Other editions in the corpus package, read only to check the curriculum's texts against (a
// second witness where the corpora hold a poem once): 御定全唐诗, the 唐诗三百首 and 水墨唐诗 of
// the 唐诗 folders, and 宋词三百首. They give no row of any table. Simplified by OpenCC once; the
// result is cached in a file named by a hash of its inputs.
// SPDX-License-Identifier: GPL-3.0-or-later
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defaultPoetryDir } from './corpus.mjs';

export const CHECK_SOURCES = ['tangshi300', 'shuimo', 'songci300', 'yuding'];

function editions(poetryDir) {
  const d = (...p) => path.join(poetryDir, ...p);
  const yuding = d('yudingquantangshi', 'json');
  const numbered = fs.existsSync(yuding)
    ? fs.readdirSync(yuding).filter((f) => /^\d+\.json$/.test(f)).sort().map((f) => path.join(yuding, f))
    : [];
  return [
    { key: 'tangshi300', dynasty: '唐', files: [d('quantangshi', '唐诗三百首.json')] },
    { key: 'shuimo', dynasty: '唐', files: [d('shuimotangshi', 'shuimotangshi.json')] },
    { key: 'songci300', dynasty: '宋', files: [d('songci', '宋词三百首.json')] },
    { key: 'yuding', dynasty: '唐', files: numbered },
  ].filter((e) => e.files.length > 0 && e.files.every((f) => fs.existsSync(f)));
}

const clean = (s) => String(s ?? '').replace(/[\t\n\r]/g, '').trim();

// The poems of the editions found, as {src, dynasty, author, title, lines}, simplified.
export function loadCheckEditions({ cacheDir, poetryDir = defaultPoetryDir, log = () => {} }) {
  const list = editions(poetryDir);
  if (list.length === 0) return [];
  const h = crypto.createHash('sha256');
  h.update(fs.readFileSync(fileURLToPath(import.meta.url)));
  for (const e of list) for (const f of e.files) h.update(`${e.key}:${path.basename(f)}:${fs.statSync(f).size}\n`);
  h.update(execFileSync('opencc', ['--version'], { encoding: 'utf8' }));
  const cacheFile = path.join(cacheDir, `check-editions-${h.digest('hex').slice(0, 16)}.json`);
  if (fs.existsSync(cacheFile)) return JSON.parse(fs.readFileSync(cacheFile, 'utf8'));

  log(`simplifying the editions to check against (${list.map((e) => e.key).join(', ')}) into ${cacheFile}`);
  const poems = [];
  for (const e of list) {
    for (const f of e.files) {
      for (const p of JSON.parse(fs.readFileSync(f, 'utf8'))) {
        const lines = (p.paragraphs ?? []).map(clean).filter((l) => l !== '');
        if (lines.length === 0) continue;
        poems.push({ src: e.key, dynasty: e.dynasty, author: clean(p.author), title: clean(p.title ?? p.rhythmic),
          lines });
      }
    }
  }
  fs.mkdirSync(cacheDir, { recursive: true });
  const tmp = `${cacheFile}.${process.pid}`;
  try {
    // One poem a line: OpenCC keeps the line count, which the check below relies on.
    fs.writeFileSync(`${tmp}.in`, poems.map((p) => JSON.stringify(p)).join('\n') + '\n');
    execFileSync('opencc', ['-c', 't2s.json', '-i', `${tmp}.in`, '-o', tmp], { stdio: 'inherit' });
    const out = fs.readFileSync(tmp, 'utf8').split('\n').filter((l) => l !== '').map((l) => JSON.parse(l));
    if (out.length !== poems.length) throw new Error('OpenCC changed the number of poems of the editions');
    // The source keys are ASCII; OpenCC leaves them, but a key is never taken from its output.
    out.forEach((p, i) => {
      p.src = poems[i].src;
    });
    fs.writeFileSync(`${tmp}.json`, JSON.stringify(out));
    fs.renameSync(`${tmp}.json`, cacheFile);
    return out;
  } finally {
    for (const f of [`${tmp}.in`, tmp, `${tmp}.json`]) fs.rmSync(f, { force: true });
  }
}
