#!/usr/bin/env bash
# How fast Tessaro starts: the median time from exec to its time-left window mapped and to its
# tray icon registered, over several starts under its own Xvfb and D-Bus daemon, beside the same
# figures for two floors started in turns with it in the same run: a bare Qt program with a
# window and a tray icon, and the same program whose window shows one line of text. The second
# pays what any window with text pays before it can be laid out: fontconfig reads the system's
# font configuration and Qt lists the fonts; the first never starts the font system at all.
#
#   bench/startup.sh [path/to/tessaro]      (default: build/bin/tessaro)
#   RUNS=15 bench/startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."

binary=$(realpath "${1:-build/bin/tessaro}")
binary_dir=$(dirname "$binary")
# The helpers come from the build tree, whichever copy of the program is measured.
build_dir=${BUILD_DIR:-build}
probe=$build_dir/bench/startup_probe
bare=$build_dir/bench/bare_qt_window
runs=${RUNS:-11}
for tool in "$probe" "$bare"; do
    [[ -x "$tool" ]] || { echo "missing $tool: build the benchmarks first" >&2; exit 1; }
done

source bench/session.sh
bench_begin startup

bench_start_display
bench_start_bus
bench_private_folders

# One start of each, not counted: the first start writes the settings and fills the caches.
one_start() { "$probe" Tessaro 20 "$@" 2>/dev/null; }
one_start "$work/app/tessaro" >/dev/null || true
one_start "$bare" >/dev/null || true
one_start "$bare" --text >/dev/null || true

# Other work on the machine stretches both figures alike; the ratio is what counts, and the load
# says how far the figures themselves can be compared with another run's.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Starting Tessaro and the two bare Qt programs ${runs} times each, in turns..."
: >"$work/tessaro.txt"
: >"$work/bare.txt"
: >"$work/text.txt"
for ((run = 0; run < runs; run++)); do
    one_start "$work/app/tessaro" >>"$work/tessaro.txt" || echo "a Tessaro start timed out" >&2
    one_start "$bare" >>"$work/bare.txt" || echo "a bare start timed out" >&2
    one_start "$bare" --text >>"$work/text.txt" || echo "a bare start with text timed out" >&2
done

# median FILE FIELD: the median of one column of the probe's lines ("-" lines left out).
median() {
    awk -v field="$2" '$field != "-" { print $field }' "$1" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
            else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-";
    else printf "%.2f", a / b }'; }

t_map=$(median "$work/tessaro.txt" 2)
t_tray=$(median "$work/tessaro.txt" 4)
b_map=$(median "$work/bare.txt" 2)
b_tray=$(median "$work/bare.txt" 4)
x_map=$(median "$work/text.txt" 2)
x_tray=$(median "$work/text.txt" 4)
echo
printf '%-24s %10s %10s %10s %8s %8s %s\n' "median of $runs starts" Tessaro "bare Qt" \
    "with text" "ratio" "ratio" target
printf '%-24s %10s %10s %10s %8s %8s\n' "" "" "(1)" "(2)" "to (1)" "to (2)"
printf '%-24s %7s ms %7s ms %7s ms %8s %8s %s\n' "exec to window mapped" "$t_map" "$b_map" \
    "$x_map" "$(ratio "$t_map" "$b_map")" "$(ratio "$t_map" "$x_map")" "<= 1.10"
printf '%-24s %7s ms %7s ms %7s ms %8s %8s %s\n' "exec to tray registered" "$t_tray" "$b_tray" \
    "$x_tray" "$(ratio "$t_tray" "$b_tray")" "$(ratio "$t_tray" "$x_tray")" "<= 1.10"
echo "(1) a bare Qt window and tray icon; (2) the same window showing one line of text." \
    "The bare window with text is $(ratio "$x_map" "$b_map")x the bare one to its window" \
    "and $(ratio "$x_tray" "$b_tray")x to its tray icon."
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
