#!/usr/bin/env bash
# scripts/remote-db against a tiny corpus: a server on loopback, TB100 loaded and simplified,
# the printed connection string working through ODBC (isql), a second run reusing it all.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
# Under CI a missing piece fails the test instead of skipping it.
skip() {
  case "${CI:-}" in
    "" | 0 | false) echo "SKIP: $*"; exit 77 ;;
    *) echo "FAIL (needed under CI): $*"; exit 1 ;;
  esac
}
command -v isql >/dev/null || skip "isql (unixodbc) is not installed"
compgen -G "/usr/lib/postgresql/*/bin/pg_ctl" >/dev/null || command -v pg_ctl >/dev/null ||
  skip "PostgreSQL is not installed"
odbcinst -q -d 2>/dev/null | grep -q 'PostgreSQL Unicode' || skip "psqlODBC is not registered"

work=$(mktemp -d /tmp/fhl-remote-db-test.XXXXXX)
chmod 755 "$work"
cleanup() {
  "$repo/scripts/remote-db" --stop --dir "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/poetry/quantangshi"
cat >"$work/poetry/quantangshi/poet.tang.0.json" <<'JSON'
[{"author": "李白", "title": "靜夜思", "paragraphs": ["床前看月光，疑是地上霜。", "舉頭望山月，低頭思故鄉。"]},
 {"author": "王之渙", "title": "登鸛雀樓", "paragraphs": ["白日依山盡，黃河入海流。", "欲窮千里目，更上一層樓。"]}]
JSON
cat >"$work/poetry/quantangshi/poet.song.0.json" <<'JSON'
[{"author": "蘇軾", "title": "題西林壁", "paragraphs": ["橫看成嶺側成峰，遠近高低總不同。", "不識廬山真面目，只緣身在此山中。"]}]
JSON

export FHL_POETRY_DIR="$work/poetry" FHL_REMOTE_DB_CACHE="$work/cache"
out=$("$repo/scripts/remote-db" --dir "$work/pg" 2>"$work/log1") || { cat "$work/log1"; fail "first run"; }
[[ "$out" =~ ^RemoteConnectionString=(Driver=\{PostgreSQL\ Unicode\};Server=127\.0\.0\.1;Port=[0-9]+;Database=feihualing;Uid=[^;]+;Pwd=[^;]+;)$ ]] ||
  fail "unexpected output: ${out//Pwd=*/Pwd=...}"
connstr=${BASH_REMATCH[1]}

perms=$(stat -c %a "$work/pg/password")
[ "$perms" = 600 ] || fail "the password file has mode $perms"
grep -q "$(cat "$work/pg/password")" "$repo/scripts/remote-db" && fail "the password is built in"

query() { echo "$1" | isql -b -d'|' -c -k "$connstr" 2>&1 | tr -d '\r'; }
count=$(query "SELECT COUNT(*) AS Cnt FROM TB100 WHERE 1=1" | grep -E '^[0-9]+$' || true)
[ "$count" = 3 ] || fail "TB100 holds '$count' rows, expected 3"
rows=$(query "SELECT TITLE, AUTHOR, DYNASTY, CONTENT FROM TB100 WHERE 1=1 ORDER BY TITLE")
# With the build's description of db21.mdb at hand, a poem students learn reads as in their
# textbook; without it, as the corpus has it.
if [ -f "$repo/build/tools/databuild/db21.json" ]; then first='床前明月光'; else first='床前看月光'; fi
grep -q "静夜思|李白|唐|$first，疑是地上霜。" <<<"$rows" || fail "simplified 静夜思 with $first missing: $rows"
grep -q '题西林壁|苏轼|宋|' <<<"$rows" || fail "题西林壁 missing: $rows"
len=$(query "SELECT LENGTH(CONTENT) FROM TB100 WHERE TITLE = '静夜思'" | grep -E '^[0-9]+$')
[ "$len" = 26 ] || fail "静夜思 has $len characters, expected 24 and CR LF"

# A second run with a sample keeps the server and its port and reloads only the table.
out2=$("$repo/scripts/remote-db" --rows 2 --dir "$work/pg" 2>"$work/log2") || { cat "$work/log2"; fail "second run"; }
grep -q "reusing the server" "$work/log2" || fail "the server was not reused"
[ "$out2" = "$out" ] || fail "the connection string changed"
count=$(query "SELECT COUNT(*) AS Cnt FROM TB100 WHERE 1=1" | grep -E '^[0-9]+$' || true)
[ "$count" = 2 ] || fail "TB100 holds '$count' rows after --rows 2"
"$repo/scripts/remote-db" --rows 2 --dir "$work/pg" 2>"$work/log3" >/dev/null
grep -q "already holds these 2 poems" "$work/log3" || fail "an unchanged table was loaded again"

"$repo/scripts/remote-db" --rows 0 --dir "$work/pg" >/dev/null 2>&1 && fail "--rows 0 was accepted"
echo "remote-db: all checks passed"
