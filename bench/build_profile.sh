#!/usr/bin/env bash
# Where a build's time went, from Ninja's own log of the last build in a build folder: the wall
# time from the first step's start to the last step's end, the steps' summed time by kind
# (compiling the program's sources, compiling the tests, Qt's code generation, linking, the
# rest), and the slowest steps. Build into a fresh folder first to see a whole build:
#
#   bench/build_profile.sh [build folder] [how many slowest steps]     (default: build 20)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
top=${2:-20}
log=$build_dir/.ninja_log
[[ -f "$log" ]] || { echo "no Ninja log in $build_dir: build there first" >&2; exit 1; }

# The log keeps every step ever run; a step run again is listed again, and only its last entry
# counts. The start and end times of each build begin at zero, so the figures describe one build
# only when the folder has seen one: measure a fresh folder.
steps=$(mktemp)
trap 'rm -f "$steps"' EXIT
awk -F'\t' -v steps_file="$steps" '
    NR == 1 { next }
    {
        if (!($4 in start)) order[++n] = $4
        start[$4] = $1 / 1000; end[$4] = $2 / 1000
    }
    function kind(output) {
        if (output ~ /(^|\/)(tests|bench)\// && output ~ /\.o$/ && output !~ /_autogen\//) return "compile tests and benchmarks"
        if (output ~ /_autogen\// || output ~ /moc_|qrc_|\.moc$/) return "Qt code generation and its compiles"
        if (output ~ /\.o$/) return "compile program sources"
        # Libraries, and programs, whose names have no ending.
        if (output ~ /\.(a|so)$/ || output !~ /\.[^\/]*$/) return "link"
        return "other steps"
    }
    END {
        wall_start = -1; wall_end = 0
        for (i = 1; i <= n; i++) {
            o = order[i]
            if (!(o in start)) continue
            d = end[o] - start[o]
            if (wall_start < 0 || start[o] < wall_start) wall_start = start[o]
            if (end[o] > wall_end) wall_end = end[o]
            k = kind(o); sum[k] += d; count[k]++; total += d; steps++
            printf "%.2f\t%s\n", d, o > steps_file
        }
        printf "steps: %d   wall: %.0f s   summed step time: %.0f s (%.2f steps at a time)\n",
            steps, wall_end - wall_start, total, total / (wall_end - wall_start)
        for (k in sum) printf "  %-40s %4d steps %7.0f s\n", k, count[k], sum[k]
    }' "$log"
echo "slowest steps:"
sort -rn "$steps" | head -n "$top" | awk -F'\t' '{ printf "  %6.1f s  %s\n", $1, $2 }'
