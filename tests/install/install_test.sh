#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the result:
#  - the program folder lib/feihualing holds the program and its files, bin/feihualing links to
#    it, and nothing installed is a test, tool, fuzz or benchmark program;
#  - the installed settings file is readable by all and names the installed poems.sqlite;
#  - the menu entry and the AppStream data pass their validators (where installed);
#  - the installed game, started through bin/feihualing with nothing of the build tree around,
#    loads 唐诗三百首 from db21.mdb without a window (--load-report 0), and on a virtual X
#    display (xvfb-run and xdotool) up to its mode dialog.
#
#   install_test.sh BUILD_DIR PROGRAM_BUILD_DIR
#   install_test.sh --loads PREFIX        only the loads, on the display it is given
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

fail() {
  echo "install: FAILED: $*" >&2
  exit 1
}
say() { echo "install: $*"; }

work=$(mktemp -d /tmp/fhl-install.XXXXXX)
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A home of its own for the game: no user settings, no environment overrides.
mkdir -p "$work/home"
run_env=(env -u FEIHUALING_DATABASE_PASSWORD -u FEIHUALING_REMOTE_CONNECTION_STRING
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home")

check_tree() { # BUILD_DIR PROGRAM_BUILD_DIR
  local build=$1 built=$2 f bad ini share desktop metainfo size
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install failed"
  }
  [ -x "$program_dir/feihualing" ] || fail "no program in lib/feihualing"
  [ -L "$prefix/bin/feihualing" ] || fail "bin/feihualing is not a link"
  [ "$(readlink -f "$prefix/bin/feihualing")" = "$(readlink -f "$program_dir/feihualing")" ] ||
    fail "bin/feihualing points at $(readlink "$prefix/bin/feihualing")"
  for f in db21.mdb poems.sqlite poems.fhlstore feihualing-jet-reader feihualing-store-image; do
    if [ -e "$built/$f" ] && [ ! -e "$program_dir/$f" ]; then
      fail "$f is built beside the program but not installed"
    fi
  done

  # Every executable file is one of the game's programs.
  while IFS= read -r f; do
    case "${f#"$prefix"/}" in
      lib/feihualing/feihualing | lib/feihualing/feihualing-jet-reader) ;;
      lib/feihualing/feihualing-store-image) ;;
      *) fail "an installed program that is not the game's: ${f#"$prefix"/}" ;;
    esac
  done < <(find "$prefix" -type f -perm /111)
  bad=$(find "$prefix" \( -name 'test_*' -o -name 'fuzz_*' -o -name 'fhl_bench*' \
    -o -name 'mdbmake*' -o -name '*.a' -o -name '*.h' \) -print)
  [ -z "$bad" ] || fail "installed files of the tests or tools: $bad"

  ini=$program_dir/feihualing.ini
  [ -f "$ini" ] || fail "no settings file in the program folder"
  [ "$(stat -c %a "$ini")" = 644 ] || fail "settings file mode $(stat -c %a "$ini"), not 644"
  grep -q '^DatabasePassword=.' "$ini" || fail "the settings file has no database password"
  if [ -e "$program_dir/poems.sqlite" ]; then
    grep -q "^RemoteConnectionString=.*$program_dir/poems.sqlite" "$ini" ||
      fail "the settings file does not name the installed poems.sqlite: $(grep RemoteConnectionString "$ini")"
  fi

  share=$prefix/share
  desktop=$(find "$share/applications" -name '*.desktop' | head -n 1)
  metainfo=$(find "$share/metainfo" -name '*.metainfo.xml' | head -n 1)
  [ -n "$desktop" ] || fail "no desktop entry"
  [ -n "$metainfo" ] || fail "no AppStream metainfo"
  [ -f "$share/icons/hicolor/scalable/apps/feihualing.svg" ] || fail "no scalable icon"
  for size in 16 32 48 64 128 256; do
    [ -f "$share/icons/hicolor/${size}x${size}/apps/feihualing.png" ] || fail "no ${size}px icon"
  done
  [ -f "$share/man/man6/feihualing.6.gz" ] || fail "no manual page"
  grep -q '^Exec=feihualing$' "$desktop" || fail "the desktop entry does not start feihualing"
  if command -v desktop-file-validate >/dev/null; then
    if desktop-file-validate "$desktop" | grep -v ': hint: ' | grep .; then
      fail "desktop-file-validate"
    fi
  fi
  if command -v appstreamcli >/dev/null; then
    # The plain id is on purpose (the project owns no domain); see scripts/package.
    appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" \
      >"$work/appstream.log" 2>&1 || {
      cat "$work/appstream.log"
      fail "appstreamcli validate"
    }
  fi
  say "the tree is complete and holds no test program"
}

# The installed game's load of a source without a window (--load-report SOURCE): its one line.
installed_load_report() { # SOURCE WHAT
  local report
  report=$(cd "$work" && "${run_env[@]}" "$prefix/bin/feihualing" --load-report "$1" 2>"$work/report.log") || {
    cat "$work/report.log" >&2
    fail "the installed game's load report of $2 failed: $report"
  }
  echo "$report"
}

# The installed game takes 其他诗词 from the installed store image.
check_image_load() {
  [ -e "$program_dir/poems.fhlstore" ] || return 0
  local report
  report=$(installed_load_report 4 其他诗词)
  [[ "$report" == *'"image":true'* ]] || {
    cat "$work/report.log"
    fail "the installed game did not load 其他诗词 from its store image: $report"
  }
  say "the installed game loads 其他诗词 from its store image"
}

# Without a window: the installed game loads 唐诗三百首 from the installed db21.mdb through the
# Jet reader beside it, with nothing of the build tree around.
check_windowless_load() {
  [ -e "$program_dir/db21.mdb" ] || return 0
  local report
  report=$(installed_load_report 0 唐诗三百首)
  [[ "$report" == *'"boxes":[]'* ]] || fail "the installed game's load of 唐诗三百首 said: $report"
  say "the installed game loads 唐诗三百首 without a window"
}

# The first visible window with one of these titles (a|b), waiting up to $2 seconds: its id.
window() {
  local end=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$end" ]; do
    if xdotool search --onlyvisible --name "^($1)\$" 2>/dev/null | head -n 1 | grep .; then
      return 0
    fi
    sleep 0.2
  done
  return 1
}
# Keys to a window, then waits (up to a minute) until it has closed.
keys() {
  local end=$((SECONDS + 60))
  xdotool windowfocus --sync "$1" key --delay 80 "${@:2}"
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.2
  done
  fail "window $1 stays open"
}

# Starts the game, picks the source with the given keys in the source dialog, confirms the
# boxes the load shows with these titles, and expects the mode dialog.
load_source() { # NAME KEYS BOX_TITLES
  local name=$1 to_source=$2 boxes=$3 id box
  (cd "$work" && exec "${run_env[@]}" "$prefix/bin/feihualing") >"$work/game.log" 2>&1 &
  game_pid=$!
  id=$(window 选择诗词范围 30) || fail "$name: no source dialog"
  # shellcheck disable=SC2086
  keys "$id" $to_source Return
  for box in $boxes; do
    id=$(window "$box" 120) || fail "$name: no box \"$box\""
    keys "$id" Return
  done
  # The mode dialog, or a box of the loader's that says what went wrong.
  if ! window '选择游戏模式|错误|提示|连接失败' 120 >/dev/null || ! window 选择游戏模式 1 >/dev/null; then
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  window: /' >&2
    fail "$name: the installed game did not load its poems up to the mode dialog"
  fi
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  say "$name: loaded by the installed game"
}

# Keys only, each to whatever window has the keyboard (no window manager here, no clicks, the
# pointer off every window): after start-up, F5 must reach the main window, and after its two
# dialogs, F1 too; a box or dialog that closes gives the keyboard back to the window under it.
# A key is sent again every few seconds while its window has not opened, so that a machine
# busy with other tests has time; a key that never arrives still fails after a minute.
press_until() { # KEY TITLE
  local end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do
    xdotool key "$1"
    window "$2" 3 >/dev/null && return 0
  done
  return 1
}
keys_reach_the_window() {
  (cd "$work" && exec "${run_env[@]}" "$prefix/bin/feihualing") >"$work/game.log" 2>&1 &
  game_pid=$!
  xdotool mousemove 0 0
  window 选择诗词范围 120 >/dev/null || fail "keys: no source dialog"
  xdotool key Return
  window 选择游戏模式 120 >/dev/null || fail "keys: no mode dialog"
  xdotool key Return
  window 汀墨诗词飞花令 60 >/dev/null || fail "keys: no main window"
  press_until F5 选择游戏模式 || fail "keys: F5 after start-up did not reach the main window"
  xdotool key Return
  window 设置飞花令关键字 60 >/dev/null || fail "keys: no keyword dialog after the mode dialog"
  xdotool type --delay 80 月
  xdotool key Return
  press_until F1 帮助 || fail "keys: F1 after the keyword dialog did not reach the main window"
  xdotool key Escape
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  say "keys reach the main window after its dialogs"
}

check_loads() {
  if [ -e "$program_dir/db21.mdb" ]; then
    load_source 唐诗三百首 "" ""
    keys_reach_the_window
  fi
}

if [ "$1" = --loads ]; then
  prefix=$2
  program_dir=$prefix/lib/feihualing
  check_loads
  exit 0
fi

prefix=$work/prefix
program_dir=$prefix/lib/feihualing
check_tree "$1" "$2"
check_windowless_load
check_image_load
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "install: xvfb-run or xdotool missing: the loads of the installed game are not checked"
  exit 77
fi
# The loads need real X windows, whatever platform the suite runs the other tests on.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --loads "$prefix"
