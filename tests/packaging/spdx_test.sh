#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-spdx on a small tree: which files it takes for source, where it looks for the
# licence line, and that --fix adds the line once, where help texts are not disturbed.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
L='SPDX-License-Identifier: GPL-3.0-or-later'

# path | content (printf format) | expected: ok (passes), missing (listed), skip (not source)
cases="\
a/ok_first.cpp|// $L\n// What it does.\n#include <x>\n|ok
a/ok_end_of_block.h|// What it does.\n// $L\n#pragma once\n|ok
a/block_comment.c|/* What it does.\n * $L\n */\nint x;\n|ok
a/no_comment.cpp|#include <x>\n|missing
a/after_code.cpp|// What it does.\nint x;\n// $L\n|missing
a/other_licence.cpp|// SPDX-License-Identifier: MIT\nint x;\n|missing
a/empty.h||missing
a/crlf.cpp|// $L\r\nint x;\r\n|ok
a/tool.mjs|#!/usr/bin/env node\n// $L\nimport x from 'y';\n|ok
a/tool_missing.mjs|#!/usr/bin/env node\n// What it does.\nimport x from 'y';\n|missing
a/CMakeLists.txt|# $L\nproject(x)\n|ok
b/CMakeLists.txt|project(x)\n|missing
a/rules.cmake|# Rules.\nset(x 1)\n|missing
a/script|#!/usr/bin/env bash\n# Does things.\n# $L\nset -e\n|ok
a/script_missing|#!/bin/sh\n# Does things.\nset -e\n|missing
a/lib.sh|# shellcheck shell=bash\nf() { :; }\n|missing
a/slash_in_hash_file.sh|// $L\necho\n|missing
a/data.tsv|no licence here\n|skip
a/notes.md|no licence here\n|skip
a/poems.json|{}\n|skip
a/config.ini.in|x=1\n|skip
a/plain_text_file|just words\n|skip
fuzz/regressions/t/input|#!/bin/sh\nbinary\n|skip
build/generated.cpp|int x;\n|skip"

expected_missing=()
while IFS='|' read -r path content expected; do
  mkdir -p "$(dirname "$path")"
  # shellcheck disable=SC2059 # the content is a format on purpose
  printf "$content" >"$path"
  [ "$expected" = missing ] && expected_missing+=("$path")
done <<<"$cases"
chmod +x a/script a/script_missing
git init -q . && printf 'build/\n' >.gitignore
# The check works on the checkout it runs in: make sure that is this tree and nothing else.
[ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ] || { echo "not a tree of its own" >&2; exit 1; }

sorted() { printf '%s\n' "$@" | sort; }

# The check lists exactly the files that lack the line.
if "$check" 2>err.txt; then fail "the check passed a tree with files lacking the line"; fi
listed=$(sed -n 's/^  //p' err.txt | sort)
if [ "$listed" != "$(sorted "${expected_missing[@]}")" ]; then
  fail "listed files differ:"$'\n'"$(diff <(sorted "${expected_missing[@]}") <(echo "$listed"))"
fi

# Given files, only those are checked.
"$check" a/ok_first.cpp a/data.tsv || fail "a good file and a data file given by name failed"
if "$check" a/no_comment.cpp 2>/dev/null; then fail "a bad file given by name passed"; fi

# --fix: afterwards the tree passes, a second --fix changes nothing, data files are untouched.
cp a/script a/script.before
"$check" --fix 2>/dev/null || fail "--fix failed"
"$check" 2>err.txt || fail "the tree fails after --fix: $(cat err.txt)"
sum_before=$(cat a/* b/* | md5sum)
"$check" --fix 2>/dev/null
[ "$(cat a/* b/* | md5sum)" = "$sum_before" ] || fail "a second --fix changed files"
[ "$(cat a/data.tsv)" = "no licence here" ] || fail "--fix touched a data file"
cmp -s a/script a/script.before || fail "--fix touched a file that had the line"

# Where --fix puts the line.
expect_text() { # file, expected content (printf format)
  # shellcheck disable=SC2059
  [ "$(cat "$1")" = "$(printf "$2")" ] || fail "$1 after --fix:"$'\n'"$(cat "$1")"
}
expect_text a/no_comment.cpp "// $L\n#include <x>"
expect_text a/tool_missing.mjs "#!/usr/bin/env node\n// What it does.\n// $L\nimport x from 'y';"
expect_text a/script_missing "#!/bin/sh\n# Does things.\n# $L\nset -e"
expect_text a/lib.sh "# shellcheck shell=bash\n# $L\nf() { :; }"
expect_text a/empty.h "// $L"
[ -x a/script_missing ] || fail "--fix lost the executable bit"

[ "$failures" -eq 0 ] || exit 1
echo "check-spdx: all cases pass"
