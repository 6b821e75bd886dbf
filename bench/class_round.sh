#!/usr/bin/env bash
# Runs fhl_class_round_bench against a PostgreSQL server of its own on the loopback
# interface (made and removed here), which it may restart mid-round.
#
#   bench/class_round.sh BENCH_PROGRAM [--seats N] [--lines N]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/lib/pg.sh"
program=$1
shift

dir=$(mktemp -d /tmp/fhl-class-bench.XXXXXX)
trap 'pg_stop "$dir"; rm -rf "$dir"' EXIT
port=$(pg_free_port)
pg_start "$dir" "$port"
pg_psql "$dir" -d postgres -c "CREATE DATABASE class_bench ENCODING 'UTF8' TEMPLATE template0" >/dev/null
PGPASSWORD=$(pg_password "$dir") "$here/../scripts/class-schema" \
  "host=127.0.0.1 port=$port user=$(pg_user "$dir") dbname=class_bench" >/dev/null
player_password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
pg_psql "$dir" -d class_bench -v pw="$player_password" >/dev/null <<'SQL'
SELECT format('CREATE ROLE fhl_class_bench LOGIN PASSWORD %L IN ROLE fhl_class_player', :'pw')
\gexec
SQL
# The server allows 100 connections: 41 per run, and a run's are closed before the next.
"$program" --conninfo "host=127.0.0.1 port=$port dbname=class_bench user=fhl_class_bench password=$player_password" \
  --restart-command "bash -c 'source $here/../scripts/lib/pg.sh && pg_stop $dir && pg_start $dir $port'" "$@"
