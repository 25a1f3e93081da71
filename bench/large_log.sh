#!/usr/bin/env bash
# What a long event log costs: starts the real program beside a log of LOG_MB megabytes (years
# of use) under its own Xvfb and D-Bus, and prints the time until its window shows, its
# memory (resident now and at peak), and the time it takes to add one line (a sleep
# announced by a stand-in logind).
#
#   bench/large_log.sh [path/to/tessaro]      (default: build/bin/tessaro)
#   LOG_MB=200 RUNS=3 bench/large_log.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${TESSARO_BENCH_SESSION:-}" ]]; then
    TESSARO_BENCH_SESSION=1 exec tests/with-session.sh "$0" "$@"
fi

exe=$(realpath "${1:-build/bin/tessaro}")
tools=$(dirname "$exe")/../tests
log_mb=${LOG_MB:-200}
runs=${RUNS:-3}

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-large-log.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME/QUELIMA/Tessaro"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\nShowUpdate=0\n' >"$XDG_STATE_HOME/QUELIMA/Tessaro/update-check.ini"
export LC_ALL=C.UTF-8 LANG=C.UTF-8

mkdir "$work/app"
cp -r "$(dirname "$exe")"/. "$work/app"/
rm -f "$work/app/Tessaro.log" "$work/app/settings.ini"
line=$'12/14/2026 10:43:44 AM> Software started.\r\n'
{ yes "${line%$'\n'}" || true; } | head -c "$((log_mb * 1024 * 1024))" >"$work/log.template"
echo "log: $(($(stat -c %s "$work/log.template") / 1024 / 1024)) MB, $(grep -c '' "$work/log.template") lines"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
kib_of() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

for run in $(seq "$runs"); do
    cp "$work/log.template" "$work/app/Tessaro.log"
    sync
    rm -f "$work/logind.in"
    mkfifo "$work/logind.in"
    "$tools/fake_logind" <"$work/logind.in" >"$work/logind.out" 2>&1 &
    logind=$!
    pids+=("$logind")
    exec 5>"$work/logind.in"
    until grep -q ready "$work/logind.out"; do sleep 0.05; done

    start=$(now)
    "$work/app/tessaro" >"$work/tessaro.out" 2>&1 &
    pid=$!
    pids+=("$pid")
    xdotool search --sync --onlyvisible --name '^Tessaro$' >/dev/null
    shown=$(now)
    sleep 3
    rss=$(kib_of "$pid" VmRSS)
    size=$(stat -c %s "$work/app/Tessaro.log")
    added_at=$(now)
    echo sleep >&5
    until (($(stat -c %s "$work/app/Tessaro.log") > size)); do sleep 0.01; done
    added=$(now)
    peak=$(kib_of "$pid" VmHWM)
    echo "run $run: window after $(elapsed "$start" "$shown") s; resident $((rss / 1024)) MB," \
        "peak $((peak / 1024)) MB; one more line took $(elapsed "$added_at" "$added") s"
    exec 5>&-
    kill "$pid" "$logind" 2>/dev/null || true
    wait "$pid" "$logind" 2>/dev/null || true
done
