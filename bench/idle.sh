#!/usr/bin/env bash
# What Tessaro costs while nobody uses it, while a key is held down and while its about box is
# open, beside bare Qt programs (the floor) in the same run. All run side by side under a
# private Xvfb, D-Bus daemon and stand-in tray, and each state is measured in turn for each of
# them, round after round (Tessaro idle, the floors idle, Tessaro key, the floors key, Tessaro
# about, its floor, then the next round), so that a neighbour's build slows them alike.
# The floors, each with a small window and a tray icon:
#   bare       does nothing once shown: what Qt itself costs at rest
#   bare+1s    repaints a read-out of minutes and seconds once a second, as Tessaro must: the
#              floor a held key is held against
#   bare+anim  (about box only) a window of the box's size repainting one cell every 50 ms,
#              the rain's rate
#
# Printed for each state and program: CPU as a share of one core (median over the rounds and
# their range), the same from /proc/PID/stat's 10 ms ticks as a cross-check, what the X server
# spent above its own idle rate meanwhile, and wake-ups per second of the process and of the X
# server. A wake-up is a voluntary context switch: a thread went to sleep and something woke it
# again (preemptions, which depend on the machine's load, are left out). Each figure stands
# beside its target; resident memory is read 90 s after the start.
#
# Idle means what it means to a user who stepped away: a key is tapped once before the warm-up,
# so the work count runs down and its read-out and tray hint change every second, as they do
# after any use. (Right after the start, before any input, nothing changes at all.)
#
#   bench/idle.sh [path/to/tessaro]      (default: build/bin/tessaro)
#   WARMUP=30 MEASURE=60 ROUNDS=2 BASELINE=30 KEY=a STATES="idle key about" bench/idle.sh
#
# Short windows cannot tell 0.05 % apart from nothing (a 20 s window holds 10 ms of CPU at that
# rate): MEASURE below 60 is refused unless SHORT=1.
#
# The floor and the stand-in tray come from the build tree ($BUILD_DIR, default build), so a
# copy of another build of the program can be measured with the same helpers.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=$(realpath "${1:-build/bin/tessaro}")
binary_dir=$(dirname "$binary")
build_dir=${BUILD_DIR:-build}
bare=$(realpath "$build_dir/bench/bare_qt_window")
tray_host=$build_dir/tests/fake_sni_watcher
warmup=${WARMUP:-30}
measure=${MEASURE:-60}
rounds=${ROUNDS:-2}
baseline=${BASELINE:-30}
# The key held down: a letter repeats while held, which is the busier case.
key=${KEY:-a}
states=(${STATES:-idle key about})
if ((measure < 60)) && [[ "${SHORT:-0}" != 1 ]]; then
    echo "MEASURE=$measure is too short to resolve 0.05 % of a core (SHORT=1 to run anyway)" >&2
    exit 1
fi
for tool in "$bare" "$tray_host"; do
    [[ -x "$tool" ]] || { echo "missing $tool: build the benchmarks and tests first" >&2; exit 1; }
done

source bench/session.sh
bench_begin idle
# A key still held when the run is cut short is let go.
bench_before_cleanup() { [[ -z "${DISPLAY:-}" ]] || xdotool keyup "$key" 2>/dev/null; }

# Voluntary context switches, one line per thread: "tid count".
wakeups() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/^voluntary_ctxt_switches:/ { n += $2 }
            END { print tid, n + 0 }' "$task/status" 2>/dev/null || true
    done
}
# Wake-ups between two samples: a thread's growth, or all of a thread that started meanwhile.
# (A thread that ended meanwhile takes its last wake-ups with it.)
wakeups_between() {
    awk 'NR == FNR { before[$1] = $2; next } { total += $2 - ($1 in before ? before[$1] : 0) }
        END { print total + 0 }' <(echo "$1") <(echo "$2")
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
alive() { kill -0 "$1" 2>/dev/null || { echo "$2 ended:" >&2; cat "$3" >&2; exit 1; }; }

bench_start_display
bench_account "$xvfb"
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

results=$work/results
: >"$results"
# window PID PROGRAM STATE ROUND: samples the process and the X server over $measure seconds
# and adds a line to $results: program state round cpu% ticks% x-extra% wakeups/s x-wakeups/s.
window() {
    local pid=$1 a0 a1 t0 t1 w0 w1 x0 x1 xw0 xw1
    a0=$(cpu_ns "$pid"); t0=$(cpu_ticks_ns "$pid"); w0=$(wakeups "$pid")
    x0=$(cpu_ns "$xvfb"); xw0=$(wakeups "$xvfb")
    sleep "$measure"
    a1=$(cpu_ns "$pid"); t1=$(cpu_ticks_ns "$pid"); w1=$(wakeups "$pid")
    x1=$(cpu_ns "$xvfb"); xw1=$(wakeups "$xvfb")
    awk -v p="$2" -v st="$3" -v r="$4" -v s="$measure" -v a=$((a1 - a0)) -v t=$((t1 - t0)) \
        -v x=$((x1 - x0)) -v base="$x_baseline_rate" -v w="$(wakeups_between "$w0" "$w1")" \
        -v xw="$(wakeups_between "$xw0" "$xw1")" 'BEGIN {
            printf "%s %s %s %.4f %.4f %.4f %.2f %.2f\n", p, st, r, a / (s * 1e7), t / (s * 1e7),
                (x - base * s) / (s * 1e7), w / s, xw / s }' | tee -a "$results" |
        awk '{ printf "    %s %s: %s %% (ticks %s %%), X server +%s %%, %s wake-ups/s (X %s)\n",
            $1, $2, $4, $5, $6, $7, $8 }'
}

# The keyboard goes to the root window first: on a desktop the user types into some other
# program, and without a window manager the last window shown may have taken the focus.
key_down() {
    xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
    xdotool keydown "$key"
    sleep 2
}
key_up() {
    xdotool keyup "$key"
    sleep 1
}

# The about box opens from the tray menu, as a click in the panel's menu does.
about_item() {
    dbus-send --session --print-reply --dest="$tray_item" /MenuBar \
        com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:"label" 2>/dev/null |
        awk '/^ *int32 / { id = $2 } index($0, "string \"About\"") && !found { print id; found = 1 }'
}
open_about() {
    local id
    id=$(about_item)
    [[ -n "$tray_item" && -n "$id" ]] || { echo "no tray menu with an About item" >&2; exit 1; }
    dbus-send --session --print-reply --dest="$tray_item" /MenuBar com.canonical.dbusmenu.Event \
        int32:"$id" string:clicked variant:int32:0 uint32:0 >/dev/null
    about_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Tessaro$' | head -n1)
    [[ -n "$about_window" ]] || { echo "the about box did not open" >&2; exit 1; }
    sleep 2
}
close_about() {
    xdotool windowfocus --sync "$about_window" key Escape
    local tries=50
    while xdotool search --onlyvisible --name '^About Tessaro$' >/dev/null 2>&1; do
        ((--tries > 0)) || { echo "the about box did not close" >&2; exit 1; }
        sleep 0.1
    done
    sleep 1
}

"$bare" >"$work/bare.out" 2>&1 &
bare_pid=$!
pids+=("$bare_pid")
bench_account "$bare_pid"
"$bare" --tick >"$work/bare-tick.out" 2>&1 &
tick_pid=$!
pids+=("$tick_pid")
bench_account "$tick_pid"
"$work/app/tessaro" >"$work/tessaro.out" 2>&1 &
app=$!
pids+=("$app")
bench_account "$app"
started=$SECONDS
sleep 3
xdotool key "$key"
echo "Tessaro and the bare Qt programs warming up for ${warmup} s..."
sleep "$warmup"
alive "$app" tessaro "$work/tessaro.out"
alive "$bare_pid" "the bare Qt program" "$work/bare.out"
alive "$tick_pid" "the bare Qt program with a read-out" "$work/bare-tick.out"
# Every program has a tray icon: Tessaro's is the one whose menu has an About item.
tray_item=
for item in $(sed -n 's/^item //p' "$work/tray.out"); do
    tray_item=$item
    [[ -z "$(about_item)" ]] || break
    tray_item=
done
rss=
# Resident memory at 90 s or as soon after as a window ends.
take_memory() {
    if [[ -z "$rss" ]] && ((SECONDS - started >= 90)); then
        rss=$(rss_kib "$app")
        rss_at=$((SECONDS - started))
        bare_rss=$(rss_kib "$tick_pid")
    fi
}
for round in $(seq "$rounds"); do
    for state in "${states[@]}"; do
        echo "Round $round, $state, ${measure} s each..."
        case "$state" in
        idle)
            window "$app" Tessaro idle "$round"
            take_memory
            window "$tick_pid" bare+1s idle "$round"
            window "$bare_pid" bare idle "$round"
            ;;
        key)
            key_down; window "$app" Tessaro key "$round"; key_up
            key_down; window "$tick_pid" bare+1s key "$round"; key_up
            key_down; window "$bare_pid" bare key "$round"; key_up
            ;;
        about)
            open_about; window "$app" Tessaro about "$round"; close_about
            "$bare" --animate >"$work/bare-animate.out" 2>&1 &
            animation=$!
            pids+=("$animation")
            bench_account "$animation"
            sleep 5
            window "$animation" bare+anim about "$round"
            kill "$animation"
            wait "$animation" 2>/dev/null || true
            ;;
        *) echo "unknown state $state" >&2; exit 1 ;;
        esac
        alive "$app" tessaro "$work/tessaro.out"
        alive "$bare_pid" "the bare Qt program" "$work/bare.out"
        alive "$tick_pid" "the bare Qt program with a read-out" "$work/bare-tick.out"
        take_memory
    done
done
threads=$(ls /proc/"$app"/task | wc -l)
bare_threads=$(ls /proc/"$tick_pid"/task | wc -l)

# stat PROGRAM STATE COLUMN: "median (low-high)" over the rounds, or - when not measured.
stat() {
    awk -v p="$1" -v st="$2" -v c="$3" '$1 == p && $2 == st { v[n++] = $c }
        END {
            if (n == 0) { print "-"; exit }
            for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
            f = c >= 7 ? "%.1f" : "%.3f"
            printf f " (" f "-" f ")\n", m, v[0], v[n - 1] }' "$results"
}
median() { stat "$@" | awk '{ print $1 }'; }

echo
printf '%-6s %-9s | %-22s | %-22s | %-22s | %-18s | %s\n' state program \
    "CPU % of a core" "same, stat ticks" "X server extra %" "wake-ups/s" "X wake-ups/s"
for state in "${states[@]}"; do
    for program in Tessaro bare+1s bare bare+anim; do
        [[ "$(stat $program "$state" 4)" != - ]] || continue
        printf '%-6s %-9s | %-22s | %-22s | %-22s | %-18s | %s\n' "$state" "$program" \
            "$(stat $program "$state" 4)" "$(stat $program "$state" 5)" \
            "$(stat $program "$state" 6)" "$(stat $program "$state" 7)" "$(stat $program "$state" 8)"
    done
done

verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "NOT MET") }'; }
echo
echo "Targets (medians over $rounds rounds of ${measure} s):"
for state in "${states[@]}"; do
    tessaro=$(median Tessaro "$state" 4)
    case "$state" in
    idle)
        echo "  idle:      Tessaro $tessaro % <= 0.06 %: $(verdict "$tessaro" 0.06)" ;;
    key)
        floor=$(median bare+1s key 4)
        echo "  held key:  Tessaro $tessaro % <= bare+1s's $floor % in this run: $(verdict "$tessaro" "$floor"); <= 0.12 %: $(verdict "$tessaro" 0.12)" ;;
    about)
        together=$(awk -v a="$tessaro" -v x="$(median Tessaro about 6)" 'BEGIN { printf "%.3f", a + x }')
        echo "  about box: Tessaro $tessaro % + X server $(median Tessaro about 6) % = $together % <= 0.5 %: $(verdict "$together" 0.5)" ;;
    esac
done
if [[ -n "$rss" ]]; then
    echo "  memory:    Tessaro $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }') MiB resident at ${rss_at} s <= 32 MiB: $(verdict "$rss" $((32 * 1024))) (bare+1s $(awk -v k="$bare_rss" 'BEGIN { printf "%.1f", k / 1024 }') MiB)"
fi
echo
echo "X server alone:  $(awk -v r="$x_baseline_rate" 'BEGIN { printf "%.3f", r / 1e7 }') % of one core"
echo "Threads at end:  Tessaro $threads, bare+1s $bare_threads"
echo "CPU accounting:  $(if ((${#cpu_groups[@]} > 0)); then echo "kernel accounting groups"; else echo "live threads' schedstat"; fi)"
