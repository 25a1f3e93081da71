#!/usr/bin/env bash
# What Tessaro costs while nobody uses it in a Wayland session: runs the real program under a
# headless sway (with XWayland, so the windows go through X and activity comes from the
# compositor's idle protocol, or with NATIVE=1 without XWayland, the windows then being Wayland
# windows), with its own D-Bus daemon, and prints the program's CPU use (share of one core),
# sway's and XWayland's, context switches per second and resident memory, for the idle state
# and while someone types (a key every 200 ms through one virtual keyboard).
#
#   bench/idle_wayland.sh [path/to/tessaro]      (default: build/bin/tessaro)
#   WARMUP=30 MEASURE=60 NATIVE=1 bench/idle_wayland.sh
set -euo pipefail
cd "$(dirname "$0")/.."

binary=$(realpath "${1:-build/bin/tessaro}")
binary_dir=$(dirname "$binary")
warmup=${WARMUP:-30}
measure=${MEASURE:-60}
for tool in sway wtype setpriv; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/ensure-packages.sh test)" >&2; exit 1; }
done

source bench/session.sh
bench_begin idle-wayland
bench_start_bus
bench_private_folders
# The compositor helpers of the end-to-end tests, with what they expect of lib.sh.
SCRATCH=$work
PIDS=()
fail() { echo "$*" >&2; exit 1; }
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do ((SECONDS < deadline)) || return 1; sleep 0.1; done
}
source tests/e2e/compositors.sh
if [[ "${NATIVE:-0}" == 1 ]]; then
    start_sway no-xwayland
    export XDG_SESSION_TYPE=wayland
else
    start_sway xwayland
fi
pids+=("${PIDS[@]}")
sway_pid=${PIDS[0]}

switch_count() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
percent() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.3f", ns / (s * 1e9) * 100 }'; }
# XWayland is no child of sway (wlroots starts it through a second fork); its display names it.
xwayland_pid() { [[ -z ${DISPLAY:-} ]] || pgrep -f "^(/usr/bin/)?Xwayland $DISPLAY " | head -n1; }

QT_LOGGING_RULES="tessaro.input.debug=true" "$work/app/tessaro" >"$work/tessaro.out" 2>&1 &
app=$!
pids+=("$app")
echo "Tessaro under sway warming up for ${warmup} s..."
sleep "$warmup"
kill -0 "$app" || { echo "tessaro ended:"; cat "$work/tessaro.out"; exit 1; }

# measure NAME: the program's, sway's and XWayland's CPU and the program's switches over $measure s.
measure() {
    local xw a0 a1 s0 s1 x0=0 x1=0 c0 c1
    xw=$(xwayland_pid)
    a0=$(cpu_ns "$app"); s0=$(cpu_ns "$sway_pid"); c0=$(switch_count "$app")
    [[ -z $xw ]] || x0=$(cpu_ns "$xw")
    sleep "$measure"
    a1=$(cpu_ns "$app"); s1=$(cpu_ns "$sway_pid"); c1=$(switch_count "$app")
    [[ -z $xw ]] || x1=$(cpu_ns "$xw")
    printf '%-8s | %8s | %8s | %8s | %8s\n' "$1" "$(percent $((a1 - a0)) "$measure")" \
        "$(percent $((s1 - s0)) "$measure")" "$(if [[ -n $xw ]]; then percent $((x1 - x0)) "$measure"; else echo -; fi)" \
        "$(awk -v n=$((c1 - c0)) -v s="$measure" 'BEGIN { printf "%.2f", n / s }')"
}

echo "  idle for ${measure} s, then typing for ${measure} s..."
rows=$(measure idle)
rss=$(awk '/^VmRSS:/ { print $2 }' /proc/"$app"/status)
# One virtual keyboard for the whole run, as a real one is: a new one each time would have every
# client load a new keymap. With XWayland the keys go to a terminal, as a user's would.
if [[ -n ${DISPLAY:-} ]]; then
    xterm >/dev/null 2>&1 &
    pids+=($!)
    sleep 2
fi
keys=()
for _ in $(seq $((measure * 5 + 50))); do keys+=(a -s 200); done
wtype "${keys[@]}" >/dev/null 2>&1 &
typist=$!
pids+=("$typist")
rows+=$'\n'$(measure typing)
kill "$typist"

echo
printf '%-8s | %8s | %8s | %8s | %8s\n' state Tessaro sway XWayland "switch/s"
printf '%-8s | %8s | %8s | %8s | %8s\n' "" "% core" "% core" "% core" Tessaro
echo "$rows"
echo
echo "Input back-end: $(sed -n 's/^tessaro.input: input back-end: //p' "$work/tessaro.out" | head -n1)"
echo "Resident memory idle: $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }') MiB"
echo "Threads: $(ls /proc/"$app"/task | wc -l)"
