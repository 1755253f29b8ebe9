#!/usr/bin/env bash
# Times quorvel-cli as batch scripts start it: "--version", and "init" on a database that is
# already current, each started RUNS times (default 20) as a whole process; prints the medians
# and the machine's load.
#
#   bench/cli-startup.sh [path/to/quorvel-cli] [--pg CONNINFO]
#
# Without --pg the database is a fresh data folder (SQLite); with --pg it is the server database
# the connection string names (created when missing).
set -euo pipefail
cli=build/bin/quorvel-cli
pg=""
while [ $# -gt 0 ]; do
  case "$1" in
    --pg) pg="$2"; shift 2 ;;
    *) cli="$1"; shift ;;
  esac
done
runs=${RUNS:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if [ -n "$pg" ]; then where=(--pg "$pg"); else where=(--data-dir "$data"); fi
"$cli" "${where[@]}" init >/dev/null # creates the database and brings it to the current version

# Milliseconds of one run of the command, from the shell's clock (no process started to read it).
run_ms() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.2f\n", ($2 - $1) * 1000 }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

measure() {
  local label=$1
  shift
  local times=()
  for _ in $(seq "$runs"); do times+=("$(run_ms "$@")"); done
  printf '%-28s median %7s ms  (min %s, max %s, %s runs)\n' "$label" \
    "$(printf '%s\n' "${times[@]}" | median)" \
    "$(printf '%s\n' "${times[@]}" | sort -n | head -1)" \
    "$(printf '%s\n' "${times[@]}" | sort -n | tail -1)" "$runs"
}

measure "quorvel-cli --version" "$cli" --version
measure "quorvel-cli init (current)" "$cli" "${where[@]}" init
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
