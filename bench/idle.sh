#!/usr/bin/env bash
# What Tessaro costs on an idle desktop: runs the real program under its own Xvfb with no
# input at all and prints its CPU use (share of one core), the X server's extra CPU, context
# switches per second and resident memory.
#
#   bench/idle.sh [path/to/tessaro]      (default: build/bin/tessaro)
#   WARMUP=30 MEASURE=60 BASELINE=30 bench/idle.sh
set -euo pipefail
cd "$(dirname "$0")/.."

binary_dir=$(dirname "$(realpath "${1:-build/bin/tessaro}")")
warmup=${WARMUP:-30}
measure=${MEASURE:-60}
baseline=${BASELINE:-30}

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-idle.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# CPU time in nanoseconds of all threads of a process.
cpu_ns() {
    local total=0 task value
    for task in /proc/"$1"/task/*; do
        read -r value _ <"$task/schedstat" 2>/dev/null || continue
        total=$((total + value))
    done
    echo "$total"
}
# Voluntary plus involuntary context switches, one line per thread: "tid count".
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 }
            END { print tid, n + 0 }' "$task/status" 2>/dev/null || true
    done
}
# Switches between two samples: a thread's growth, or all of a thread that started meanwhile.
# (A thread that ended meanwhile takes its last switches with it; Qt's idle helpers do.)
switches_between() {
    awk 'NR == FNR { before[$1] = $2; next } { total += $2 - ($1 in before ? before[$1] : 0) }
        END { print total + 0 }' <(echo "$1") <(echo "$2")
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
percent() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.3f", ns / (s * 1e9) * 100 }'; }

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
until [[ -s "$work/display" ]]; do sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" 2>/dev/null &
pids+=($!)
until [[ -s "$work/bus" ]]; do sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/app"
chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$binary_dir"/. "$work/app/"

echo "X server alone for ${baseline} s..."
x0=$(cpu_ns "$xvfb")
sleep "$baseline"
x_baseline_rate=$(awk -v a="$x0" -v b="$(cpu_ns "$xvfb")" -v s="$baseline" 'BEGIN { print (b - a) / s }')

"$work/app/tessaro" >"$work/tessaro.out" 2>&1 &
app=$!
pids+=("$app")
echo "Tessaro warming up for ${warmup} s..."
sleep "$warmup"
kill -0 "$app" || { echo "tessaro ended:"; cat "$work/tessaro.out"; exit 1; }

echo "Measuring for ${measure} s with no input..."
a0=$(cpu_ns "$app")
c0=$(switches "$app")
x0=$(cpu_ns "$xvfb")
sleep "$measure"
a1=$(cpu_ns "$app")
c1=$(switches "$app")
x1=$(cpu_ns "$xvfb")
rss=$(rss_kib "$app")
threads=$(ls /proc/"$app"/task | wc -l)

x_extra=$(awk -v a="$x0" -v b="$x1" -v s="$measure" -v base="$x_baseline_rate" \
    'BEGIN { extra = (b - a) - base * s; if (extra < 0) extra = 0; print extra }')
echo
echo "Tessaro CPU:            $(percent $((a1 - a0)) "$measure") % of one core (target <= 0.15)"
echo "X server extra CPU:     $(percent "$x_extra" "$measure") % of one core (target <= 0.05)"
echo "Context switches:       $(awk -v n="$(switches_between "$c0" "$c1")" -v s="$measure" 'BEGIN { printf "%.2f", n / s }') per second (target <= 5)"
echo "Resident memory:        $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }') MiB (target <= 40)"
echo "Threads:                $threads"
