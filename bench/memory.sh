#!/usr/bin/env bash
# What Tessaro keeps resident: runs the real program under its own Xvfb, D-Bus and PulseAudio
# (null sink) and prints its resident memory AT seconds after start (default 90) in five runs:
# the update check enabled (as by default) and answered by a loopback stand-in of the maker's
# server, the check switched off, a run in which a break alert has played its sound (and the
# history has written its first rows), a run that starts with a history file to prune, and one
# with that history in which the Statistics window was opened (`tessaro stats --show`) and
# closed again.
# Then the largest resident mappings of the first run, to show where the memory goes.
#
#   bench/memory.sh [path/to/tessaro]      (default: build/bin/tessaro)
#   AT=90 bench/memory.sh
set -euo pipefail
cd "$(dirname "$0")/.."

binary_dir=$(dirname "$(realpath "${1:-build/bin/tessaro}")")
at=${AT:-90}
target_mib=32

source bench/session.sh
bench_begin memory

bench_start_display
bench_start_bus
bench_start_pulse

# The maker's server, reached through a proxy setting so that the program's build-time host
# need not resolve: it answers every post with a valid reply naming the running version.
python3 tests/online/form_server.py serve "$work/server.log" reply \
    "$(printf '<version>1.8</version>\r\n<url>http://www.quelima.example/</url>\r\n<news></news>\r\n<result>1</result>\r\n')" \
    >"$work/server.port" &
pids+=($!)
until [[ -s "$work/server.port" ]]; do sleep 0.05; done
proxy="http://127.0.0.1:$(head -n1 "$work/server.port")"
export http_proxy=$proxy https_proxy=$proxy
unset HTTP_PROXY HTTPS_PROXY ALL_PROXY all_proxy no_proxy NO_PROXY
export LC_ALL=C.UTF-8

rss_kib() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# run NAME SHOW_UPDATE MINUTES [HISTORY_SQL] [statistics]: one run in a fresh copy, with a
# history made from HISTORY_SQL when given, the Statistics window opened and closed when asked;
# leaves its pid's smaps in $work/NAME.
run() {
    local name=$1 show_update=$2 minutes=$3 history=${4:-} statistics=${5:-} folder="$work/$1"
    mkdir -p "$folder/app" "$folder/config" "$folder/runtime" "$folder/state/QUELIMA/Tessaro"
    chmod 700 "$folder/runtime"
    cp -r "$binary_dir"/. "$folder/app/"
    printf '[Settings]\nShowUpdate=%s\n' "$show_update" \
        >"$folder/state/QUELIMA/Tessaro/update-check.ini"
    [[ -n "$minutes" ]] && printf '[Settings]\r\nMinutes=%s\r\n' "$minutes" >"$folder/app/settings.ini"
    [[ -n "$history" ]] && python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[2]).executescript(open(sys.argv[1]).read())' \
        "$history" "$folder/app/history.sqlite"
    XDG_CONFIG_HOME="$folder/config" XDG_RUNTIME_DIR="$folder/runtime" \
        XDG_STATE_HOME="$folder/state" "$folder/app/tessaro" >"$folder/out" 2>&1 &
    local app=$!
    pids+=("$app")
    if [[ -n "$minutes" ]]; then
        # The work period counts from the first activity.
        sleep 3
        xdotool mousemove_relative 5 5
    fi
    if [[ -n "$statistics" ]]; then
        # Opened once its copy answers on the bus, closed with Escape a few seconds later.
        sleep 10
        XDG_CONFIG_HOME="$folder/config" XDG_RUNTIME_DIR="$folder/runtime" \
            "$folder/app/tessaro" stats --show
        local window=""
        for _ in $(seq 50); do
            window=$(xdotool search --onlyvisible --name '^Statistics$' 2>/dev/null | head -n1) && [[ -n "$window" ]] && break
            sleep 0.1
        done
        [[ -n "$window" ]] || { echo "the Statistics window did not open"; exit 1; }
        sleep 5
        rss_kib "$app" >"$folder/rss-open"
        xdotool windowfocus --sync "$window" key Escape
        sleep 1
        ! xdotool search --onlyvisible --name '^Statistics$' >/dev/null 2>&1 ||
            { echo "the Statistics window did not close"; exit 1; }
        sleep $((at - 16))
    else
        sleep "$at"
    fi
    kill -0 "$app" || { echo "tessaro ended:"; cat "$folder/out"; exit 1; }
    cp /proc/"$app"/smaps "$folder/smaps"
    rss_kib "$app" >"$folder/rss"
    kill "$app"
    wait "$app" 2>/dev/null || true
}

echo "Five runs of ${at} s each, one after another..."
run check_on 1 ""
posts=$(grep -c '"method": "POST"' "$work/server.log" 2>/dev/null || echo 0)
run check_off 0 ""
run alert 0 1
run history 0 "" tests/data/history-fixture.sql
run statistics 0 "" tests/data/history-fixture.sql statistics

status() { (($(awk -v k="$1" -v t="$target_mib" 'BEGIN { print (k <= t * 1024) }'))) && echo "within" || echo "OVER"; }
echo
for name in check_on check_off alert history statistics; do
    kib=$(cat "$work/$name/rss")
    case $name in
        check_on) label="Update check on (${posts} post(s) answered):" ;;
        check_off) label="Update check off:" ;;
        alert) label="After a break alert and its sound:" ;;
        history) label="Started with a history to prune:" ;;
        statistics) label="After the Statistics window, closed again:" ;;
    esac
    printf '%-44s %5s MiB RSS at %s s (target <= %s: %s)\n' "$label" "$(mib "$kib")" "$at" \
        "$target_mib" "$(status "$kib")"
done

printf '%-44s %5s MiB RSS\n' "While the Statistics window was open:" "$(mib "$(cat "$work/statistics/rss-open")")"

echo
echo "Largest resident mappings with the update check on (KiB):"
awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : "[anonymous]") }
     /^Rss:/ { rss[name] += $2 }
     END { for (n in rss) printf "%8d  %s\n", rss[n], n }' "$work/check_on/smaps" |
    sort -rn | head -n 15
if grep -q -E 'libcurl|libQt6Multimedia|libpulse' "$work/check_on/smaps"; then
    echo "mapped in the program: $(grep -o -E 'lib(curl|Qt6Multimedia|pulse)[^ ]*' "$work/check_on/smaps" | sort -u | tr '\n' ' ')"
fi
