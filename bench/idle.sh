#!/usr/bin/env bash
# What Tessaro costs while nobody uses it, while a key is held down and while its about box is
# open: runs the real program under its own Xvfb and D-Bus daemon, with a stand-in tray, and
# prints its CPU use (share of one core), the X server's extra CPU and context switches per
# second in each state, each beside its target, and the same figures for a bare Qt program with
# a window and a tray icon (the floor) measured in the same run; for the about box the floor
# also repaints one cell of a window of the box's size every 50 ms, the rain's rate. Resident memory and threads
# come from the idle state.
#
#   bench/idle.sh [path/to/tessaro]      (default: build/bin/tessaro)
#   WARMUP=30 MEASURE=60 BASELINE=30 KEY=a STATES="idle key about" bench/idle.sh
#
# The floor and the stand-in tray come from the build tree ($BUILD_DIR, default build), so a
# copy of another build of the program can be measured with the same helpers.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=$(realpath "${1:-build/bin/tessaro}")
binary_dir=$(dirname "$binary")
# The helpers come from the build tree, whichever copy of the program is measured.
build_dir=${BUILD_DIR:-build}
bare=$build_dir/bench/bare_qt_window
tray_host=$build_dir/tests/fake_sni_watcher
warmup=${WARMUP:-30}
measure=${MEASURE:-60}
baseline=${BASELINE:-30}
# The key held down: a letter repeats while held, which is the busier case.
key=${KEY:-a}
states=" ${STATES:-idle key about} "
wanted() { [[ "$states" == *" $1 "* ]]; }
for tool in "$bare" "$tray_host"; do
    [[ -x "$tool" ]] || { echo "missing $tool: build the benchmarks and tests first" >&2; exit 1; }
done

source bench/session.sh
bench_begin idle
# A key still held when the run is cut short is let go.
bench_before_cleanup() { [[ -z "${DISPLAY:-}" ]] || xdotool keyup "$key" 2>/dev/null; }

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

bench_start_display
bench_start_bus
bench_private_folders
"$tray_host" >"$work/tray.out" 2>&1 &
pids+=($!)
until grep -q ready "$work/tray.out"; do sleep 0.05; done
# The pointer rests in a corner, away from every window: held keys go to no one.
xdotool mousemove 0 0
# The server's own start-up work is over before its baseline is taken.
sleep 3

echo "X server alone for ${baseline} s..."
x0=$(cpu_ns "$xvfb")
sleep "$baseline"
x_baseline_rate=$(awk -v a="$x0" -v b="$(cpu_ns "$xvfb")" -v s="$baseline" 'BEGIN { print (b - a) / s }')

# measure PID NAME: samples the process and the X server over $measure seconds into
# $NAME_cpu, $NAME_x and $NAME_switches.
measure() {
    local pid=$1 name=$2 a0 a1 c0 c1 x0 x1
    a0=$(cpu_ns "$pid")
    c0=$(switches "$pid")
    x0=$(cpu_ns "$xvfb")
    sleep "$measure"
    a1=$(cpu_ns "$pid")
    c1=$(switches "$pid")
    x1=$(cpu_ns "$xvfb")
    printf -v "${name}_cpu" '%s' "$(percent $((a1 - a0)) "$measure")"
    echo "    (X server: $(percent $((x1 - x0)) "$measure") % of one core in all)"
    printf -v "${name}_x" '%s' "$(awk -v a="$x0" -v b="$x1" -v s="$measure" -v base="$x_baseline_rate" \
        'BEGIN { extra = (b - a) - base * s; if (extra < 0) extra = 0; printf "%.3f", extra / (s * 1e9) * 100 }')"
    printf -v "${name}_switches" '%s' "$(awk -v n="$(switches_between "$c0" "$c1")" -v s="$measure" \
        'BEGIN { printf "%.2f", n / s }')"
}
# with_key_held PID NAME: measure while the key is down. The keyboard goes to the root window
# first: on a desktop the user types into some other program, and without a window manager the
# last window shown may have taken the focus.
with_key_held() {
    xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
    xdotool keydown "$key"
    sleep 2
    measure "$1" "$2"
    xdotool keyup "$key"
}

"$bare" >"$work/bare.out" 2>&1 &
bare_pid=$!
pids+=("$bare_pid")
echo "Bare Qt program (the floor) warming up for ${warmup} s..."
sleep "$warmup"
kill -0 "$bare_pid" || { echo "the bare Qt program ended:"; cat "$work/bare.out"; exit 1; }
floor_idle_cpu=- floor_idle_x=- floor_idle_switches=-
floor_key_cpu=- floor_key_x=- floor_key_switches=-
if wanted idle; then
    echo "  idle for ${measure} s..."
    measure "$bare_pid" floor_idle
fi
if wanted key; then
    echo "  key '$key' held for ${measure} s..."
    with_key_held "$bare_pid" floor_key
fi
kill -0 "$bare_pid" || { echo "the bare Qt program ended:"; cat "$work/bare.out"; exit 1; }
kill "$bare_pid"
wait "$bare_pid" 2>/dev/null || true
floor_about_cpu=- floor_about_x=- floor_about_switches=-
if wanted about; then
    "$bare" --animate >"$work/bare.out" 2>&1 &
    bare_pid=$!
    pids+=("$bare_pid")
    sleep 5
    echo "  with a window repainting one cell every 50 ms, for ${measure} s..."
    measure "$bare_pid" floor_about
    kill "$bare_pid"
    wait "$bare_pid" 2>/dev/null || true
fi

"$work/app/tessaro" >"$work/tessaro.out" 2>&1 &
app=$!
pids+=("$app")
echo "Tessaro warming up for ${warmup} s..."
sleep "$warmup"
kill -0 "$app" || { echo "tessaro ended:"; cat "$work/tessaro.out"; exit 1; }
idle_cpu=- idle_x=- idle_switches=- key_cpu=- key_x=- key_switches=- about_cpu=- about_x=- about_switches=-
if wanted idle; then
    echo "  idle for ${measure} s..."
    measure "$app" idle
fi
rss=$(rss_kib "$app")
threads=$(ls /proc/"$app"/task | wc -l)
if wanted key; then
    echo "  key '$key' held for ${measure} s..."
    with_key_held "$app" key
fi

# The about box opens from the tray menu, as a click in the panel's menu does.
tray_item=$(sed -n 's/^item //p' "$work/tray.out" | tail -n1)
about_id=$(dbus-send --session --print-reply --dest="$tray_item" /MenuBar \
    com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:"label" 2>/dev/null |
    awk '/^ *int32 / { id = $2 } index($0, "string \"About\"") && !found { print id; found = 1 }')
if ! wanted about; then
    :
elif [[ -n "$about_id" ]]; then
    dbus-send --session --print-reply --dest="$tray_item" /MenuBar com.canonical.dbusmenu.Event \
        int32:"$about_id" string:clicked variant:int32:0 uint32:0 >/dev/null
    if timeout 10 xdotool search --sync --onlyvisible --name '^About Tessaro$' >/dev/null 2>&1; then
        sleep 2
        echo "  about box open for ${measure} s..."
        measure "$app" about
    else
        echo "the about box did not open" >&2
    fi
else
    echo "the tray menu has no About item" >&2
fi

echo
printf '%-10s | %-30s | %-28s | %s\n' "" "Tessaro CPU, % of one core" "X server extra, % of a core" \
    "switches/s"
printf '%-10s | %8s %9s %11s | %8s %8s %10s | %7s %7s\n' state Tessaro target "bare Qt" \
    Tessaro target "bare Qt" Tessaro "bare Qt"
row() {
    printf '%-10s | %8s %9s %11s | %8s %8s %10s | %7s %7s\n' "$@"
}
row idle "$idle_cpu" "<= 0.15" "$floor_idle_cpu" "$idle_x" "<= 0.05" "$floor_idle_x" \
    "$idle_switches" "$floor_idle_switches"
row "held key" "$key_cpu" "<= 0.20" "$floor_key_cpu" "$key_x" "" "$floor_key_x" \
    "$key_switches" "$floor_key_switches"
row "about box" "$about_cpu" "<= 0.50" "$floor_about_cpu" "$about_x" "" "$floor_about_x" \
    "$about_switches" "$floor_about_switches"
echo
echo "X server alone:         $(awk -v r="$x_baseline_rate" 'BEGIN { printf "%.3f", r / 1e7 }') % of one core"
echo "Context switches idle:  ${idle_switches} per second (target <= 5)"
echo "Resident memory idle:   $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }') MiB (target <= 40)"
echo "Threads:                $threads"
