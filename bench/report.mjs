#!/usr/bin/env node
// Turns the benchmark results into one table: printed, and written to docs/performance.md
// with the date, the machine and the notes (method, profiles, explanations).
//
//   node report.mjs --results turns.json[,loads.json...] --memory memory.json --notes notes.md --out FILE
// SPDX-License-Identifier: GPL-3.0-or-later
import fs from 'node:fs';
import os from 'node:os';

const opts = {};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const m = /^--([a-z]+)$/.exec(argv[i]);
  if (!m || i + 1 >= argv.length) throw new Error(`bad argument: ${argv[i]}`);
  opts[m[1]] = argv[i + 1];
}
for (const k of ['results', 'out']) if (!opts[k]) throw new Error(`--${k} is required`);

// Several result files (comma-separated) are read as one run; the context is the first's.
const parts = opts.results.split(',').map((f) => JSON.parse(fs.readFileSync(f, 'utf8')));
const results = { context: parts[0].context, benchmarks: parts.flatMap((p) => p.benchmarks) };
const memory = opts.memory && fs.existsSync(opts.memory) && fs.readFileSync(opts.memory, 'utf8').trim()
  ? JSON.parse(fs.readFileSync(opts.memory, 'utf8')) : null;
// Names without the suffixes Google Benchmark adds ("/iterations:20/manual_time").
for (const b of results.benchmarks) b.name = b.name.replace(/\/(iterations|manual_time|repeats|min_time).*$/, '');
const byName = new Map(results.benchmarks.map((b) => [b.name, b]));

// Numbers: thousands grouped, few digits where they carry no meaning.
function num(x) {
  if (x === undefined || x === null || Number.isNaN(x)) return '—';
  const digits = x >= 100 ? 0 : x >= 10 ? 1 : 2;
  return x.toLocaleString('en-US', { minimumFractionDigits: digits, maximumFractionDigits: digits });
}
const int = (x) => (x === undefined || x === null || Number.isNaN(x) ? '—' : Math.round(x).toLocaleString('en-US'));
const ratio = (ref, game) => (game > 0 ? ref / game : NaN);
const times = (r) => `×${num(r)}`;

const rows = [];
function row(figure, kase, measured, reference, r, target, met) {
  rows.push({ figure, kase, measured, reference, r, target, met });
}
function failed(figure, kase, b) {
  row(figure, kase, `not measured: ${b ? b.error_message ?? 'skipped' : 'not run'}`, '—', '—', '—', '—');
}

const stores = [
  { key: '唐诗三百首', target: (g, ref) => ({ text: '≤ reference', met: g <= ref }) },
  { key: '全唐诗', target: () => ({ text: '—', met: null }) },
  {
    key: '其他诗词',
    target: (g, ref) => ({ text: '≤ 100 µs and ≥ ×100', met: g <= 100 && ref / g >= 100 }),
  },
];
const rules = ['月', '春', '风', '人', '主题 山水'];
for (const store of stores) {
  for (const rule of rules) {
    for (const phase of ['early', 'after200']) {
      const name = `turn/${store.key}/${rule}/${phase}`;
      const b = byName.get(name);
      if (!b && !results.benchmarks.some((x) => x.name.startsWith('turn/'))) continue;
      if (!b) continue; // filtered out of this run
      const kase = `${store.key} · ${rule} · ${phase === 'early' ? 'early' : 'later'} (${int(b.said)} said)`;
      if (b.error_occurred) {
        failed('Turn', kase, b);
        continue;
      }
      const g = b.turn_us;
      const ref = b.turn_ref_us;
      const t = store.target(g, ref);
      row(
        'Turn',
        kase,
        `**${num(g)} µs** (validation ${num(b.val_us)})`,
        `${num(ref)} µs (${num(b.val_ref_us)}, ${num(b.look_ref_us)}, ${num(b.reply_ref_us)})`,
        `${times(ratio(ref, g))} (validation ${times(ratio(b.val_ref_us, b.val_us))})`,
        t.text,
        t.met
      );
    }
  }
}

// The near line offered after a refusal: one mistyped fitting line per iteration.
for (const store of stores) {
  for (const kw of ['月', '人', '不']) {
    const b = byName.get(`nearmiss/${store.key}/${kw}`);
    if (!b) continue;
    const kase = `${store.key} · keyword ${kw} · a line one character off`;
    if (b.error_occurred) {
      failed('Near miss', kase, b);
      continue;
    }
    const big = store.key === '其他诗词';
    row('Near miss', `${kase} (${int(b.sentences)} sentences; ${num(100 * b.offered)} % offered)`,
      `**${num(b.median_us)} µs** (max ${num(b.max_us)})`, '—', '—',
      big ? '≤ 2,000 µs' : '—', big ? b.median_us <= 2000 : null);
  }
}

const isLocalLoad = (x) => x.name.startsWith('load/') && !x.name.startsWith('load/stage') &&
  !x.name.startsWith('load/remote') && !x.name.includes(' beside ');
const localTarget = (name) => (name === 'load/唐诗三百首' ? 30 : 50);
for (const b of results.benchmarks.filter(isLocalLoad)) {
  const kase = `${b.name.slice(5)} from db21.mdb`;
  if (b.error_occurred) {
    failed('Load', kase, b);
    continue;
  }
  const target = localTarget(b.name);
  row('Load', `${kase} (${int(b.poems)} poems)`,
    `**${num(b.median_ms)} ms** (CPU ${num(b.cpu_ms)}; min ${num(b.min_ms)}, max ${num(b.max_ms)})`,
    '—', '—', `≤ ${target} ms`, b.median_ms <= target);
}
{
  const alone = byName.get('load/唐诗三百首');
  const b = results.benchmarks.find((x) => x.name.startsWith('load/') && x.name.includes(' beside '));
  if (b) {
    const kase = `唐诗三百首 from db21.mdb while the process holds 其他诗词`;
    if (b.error_occurred) failed('Load', kase, b);
    else {
      const r = alone && !alone.error_occurred ? ratio(b.median_ms, alone.median_ms) : NaN;
      row('Load', `${kase} (${int(b.held_poems)} poems held)`,
        `**${num(b.median_ms)} ms** (CPU ${num(b.cpu_ms)}; min ${num(b.min_ms)}, max ${num(b.max_ms)})`,
        alone ? `the same load alone: ${num(alone.median_ms)} ms` : '—', `${times(r)} of alone`,
        '≤ 30 ms and ≤ ×1.2 of alone', b.median_ms <= 30 && r <= 1.2);
    }
  }
}
const remotes = [
  { name: 'load/remote: 其他诗词 from PostgreSQL', kase: '其他诗词: all TB100 rows from PostgreSQL through ODBC',
    ref: 'psql \\copy', limit: 1.5, stage: 'load/stage: rows into records (PostgreSQL)' },
  { name: 'load/remote: 其他诗词 from the embedded database', kase: '其他诗词: all rows of the embedded poems.sqlite through ODBC',
    ref: 'sqlite3', limit: 2, stage: 'load/stage: rows into records (embedded database)' },
];
for (const rem of remotes) {
  const b = byName.get(rem.name);
  if (!b) continue;
  if (b.error_occurred) {
    failed('Load', rem.kase, b);
    continue;
  }
  const r = ratio(b.median_ms, b.ref_ms);
  row('Load', `${rem.kase} (${int(b.poems)} poems)`,
    `**${num(b.median_ms)} ms** (CPU ${num(b.cpu_ms)}; min ${num(b.min_ms)}, max ${num(b.max_ms)})`,
    `${rem.ref}: ${num(b.ref_ms)} ms (CPU of ${rem.ref} ${num(b.ref_cpu_ms)}; min ${num(b.ref_min_ms)})`,
    `${times(r)} of ${rem.ref}`, `≤ ×${rem.limit} of ${rem.ref}`, r <= rem.limit);
  const stage = byName.get(rem.stage);
  if (stage) {
    const what = stage.name.slice('load/stage: '.length);
    if (stage.error_occurred) failed('Load stage', what, stage);
    else row('Load stage', what, `${num(stage.median_ms)} ms (CPU ${num(stage.cpu_ms)}; min ${num(stage.min_ms)})`,
      `${rem.ref}: ${num(b.ref_ms)} ms`, `${times(ratio(stage.median_ms, b.ref_ms))} of ${rem.ref}`, '—', null);
  }
}
for (const [name, what] of [
  ['load/stage: index build (其他诗词)', 'index build (其他诗词'],
  ['load/stage: index after the rows (其他诗词)', 'index after the rows, from the parts worked out beside them (其他诗词'],
]) {
  const stage = byName.get(name);
  if (stage) {
    if (stage.error_occurred) failed('Load stage', `${what})`, stage);
    else row('Load stage', `${what}, ${int(stage.sentences)} sentences)`,
      `${num(stage.median_ms)} ms (CPU ${num(stage.cpu_ms)}; min ${num(stage.min_ms)})`, '—', '—', '—', null);
  }
}
if (memory) {
  const mib = (x) => x / (1024 * 1024);
  const r = memory.hwm_after / memory.text_bytes;
  row('Memory', `peak resident size after loading 其他诗词 from ${memory.from ?? 'the server'} (${int(memory.poems)} poems, ${int(memory.sentences)} sentences)`,
    `**${num(mib(memory.hwm_after))} MiB** (before the load ${num(mib(memory.hwm_before))}, resident after ${num(mib(memory.rss_after))})`,
    `text in code page 936: ${num(mib(memory.text_bytes))} MiB`, `${times(r)} of the text`, '≤ ×3 of the text', r <= 3);
}
{
  const b = byName.get('startup/first dialog');
  if (b) {
    if (b.error_occurred) failed('Start-up', 'process start to the source dialog', b);
    else row('Start-up', `process start to the source dialog shown (${process.env.FHL_BENCH_CHILD_QPA ?? 'default'} display)`,
      `**${num(b.median_ms)} ms** (CPU ${num(b.cpu_ms)}; min ${num(b.min_ms)}, max ${num(b.max_ms)})`, '—', '—', '≤ 300 ms', b.median_ms <= 300);
  }
}

const header = '| Figure | Case | Measured (median) | Reference (median) | Ratio | Target | Met |';
const rule = '|---|---|---|---|---|---|---|';
const metText = (m) => (m === null ? '—' : m ? 'yes' : '**no**');
const table = [header, rule, ...rows.map((x) =>
  `| ${x.figure} | ${x.kase} | ${x.measured} | ${x.reference} | ${x.r} | ${x.target} | ${metText(x.met)} |`)].join('\n');

function machine() {
  const cpus = os.cpus();
  let distro = '';
  try {
    const rel = fs.readFileSync('/etc/os-release', 'utf8');
    distro = (/^PRETTY_NAME="?([^"\n]*)"?/m.exec(rel) ?? [])[1] ?? '';
  } catch {
    distro = os.type();
  }
  const ctx = results.context ?? {};
  return `${cpus[0]?.model?.trim() ?? 'unknown CPU'}, ${ctx.num_cpus ?? cpus.length} logical CPUs at ` +
    `${ctx.mhz_per_cpu ?? '?'} MHz, ${num(os.totalmem() / 2 ** 30)} GiB memory; ${distro}, Linux ${os.release()}; ` +
    `build ${ctx.library_build_type === 'debug' ? 'with a debug Google Benchmark' : 'RelWithDebInfo (-O2 -g)'}`;
}

// When the benchmarks ran (their own record), not when this file was written.
const started = results.context?.date ? new Date(results.context.date) : new Date();
const date = started.toISOString().replace('T', ' ').replace(/\.\d+Z$/, ' UTC');
const notes = opts.notes && fs.existsSync(opts.notes) ? fs.readFileSync(opts.notes, 'utf8').trim() + '\n' : '';
const doc = `# Performance

Measured by \`scripts/bench\` on ${date}.
Machine: ${machine()}.
Load average when the run began: ${(results.context?.load_avg ?? []).map((x) => x.toFixed(2)).join(', ') || 'unknown'}
(wall-clock figures stretch when other work shares the processors; the CPU figures do not).

${table}

${notes}`;
fs.writeFileSync(opts.out, doc);
process.stdout.write(`${table}\n\nwritten to ${opts.out}\n`);
