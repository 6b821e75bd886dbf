# shellcheck shell=bash
# Helpers for a throwaway PostgreSQL cluster listening on the loopback interface only.
# Source this file, then:
#   pg_free_port                 prints a free TCP port on 127.0.0.1
#   pg_start DIR PORT            creates (first time) and starts a cluster in DIR on PORT
#   pg_stop DIR                  stops the cluster in DIR (quietly does nothing if not running)
#   pg_psql DIR [psql args...]   runs psql against the cluster as its user
#   pg_user DIR / pg_password DIR / pg_port DIR   print what a client needs to connect
# The cluster's user is $PG_USER (default fhl). Its password is $PG_PASSWORD when set the first
# time the cluster is made, otherwise a random one; it is kept in DIR/password (mode 600) so
# later calls can read it. Clients must log in with it (scram-sha-256), also on loopback.
# PostgreSQL refuses to run as root: as root, the cluster belongs to the postgres user.
# SPDX-License-Identifier: GPL-3.0-or-later

_pg_bindir() {
  local d
  for d in /usr/lib/postgresql/*/bin; do
    if [ -x "$d/pg_ctl" ]; then
      echo "$d"
      return 0
    fi
  done
  dirname "$(command -v pg_ctl)"
}

# Runs a command as the user that owns clusters (postgres when we are root).
_pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_free_port() {
  python3 - <<'PY' 2>/dev/null && return 0
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
PY
  # No python: probe from a random start with bash's /dev/tcp.
  local port=$((20000 + RANDOM % 20000))
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    port=$((port + 1))
  done
  echo "$port"
}

pg_user() { cat "$1/user"; }
pg_password() { cat "$1/password"; }
pg_port() { cat "$1/port"; }

pg_start() {
  local dir=$1 port=$2 bindir
  bindir=$(_pg_bindir)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$dir"
  fi
  chmod 700 "$dir"
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    local user=${PG_USER:-fhl} password=${PG_PASSWORD:-}
    if [ -z "$password" ]; then
      password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    fi
    (umask 077 && printf '%s\n' "$user" >"$dir/user" && printf '%s' "$password" >"$dir/password")
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres: "$dir/user" "$dir/password"
    fi
    _pg_as_owner "$bindir/initdb" -D "$dir/data" -U "$user" --pwfile="$dir/password" \
      --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2
      return 1
    }
  fi
  printf '%s\n' "$port" >"$dir/port"
  # No Unix socket: its path may be too long under a build folder, and TCP is what clients use.
  _pg_as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='' -c fsync=off" \
    start >/dev/null || {
    cat "$dir/server.log" >&2
    return 1
  }
}

pg_stop() {
  local dir=$1 bindir
  bindir=$(_pg_bindir)
  [ -f "$dir/data/postmaster.pid" ] || return 0
  _pg_as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

pg_psql() {
  local dir=$1
  shift
  PGPASSWORD=$(pg_password "$dir") psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 \
    -p "$(pg_port "$dir")" -U "$(pg_user "$dir")" "$@"
}
