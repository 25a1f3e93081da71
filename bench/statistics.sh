#!/usr/bin/env bash
# How fast the history reads when it is large: five years of generated history (about 250,000
# rows in history.sqlite, in the schema the program writes), then
#   - the Statistics window opened as on first use (module loaded, window made, the last 30
#     days chosen, drawn) in its own process each run, under its own Xvfb (target <= 300 ms);
#   - `tessaro stats --days 30 --json` from the program's portable folder (target <= 100 ms);
# each the median of RUNS runs (default 9), and SQLite's plans for the store's three queries.
#
#   bench/statistics.sh [path/to/build]      (default: build)
#   RUNS=15 bench/statistics.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build}")
binary_dir="$build/bin"
runs=${RUNS:-9}
probe="$build/bench/statistics_window_probe"
[[ -x "$probe" ]] || { echo "build the probe first: cmake --build $1 --target statistics_window_probe"; exit 2; }

source bench/session.sh
bench_begin statistics
bench_start_display
bench_private_folders
export LC_ALL=C.UTF-8
history="$work/app/history.sqlite"

# Five years up to now: on each day from 08:00, work periods of about seven minutes, each ended
# by a break (every sixth at the alert, taken or ignored or postponed, the others rests of the
# user's own), and a pause at noon. The clock's offset is Berlin's winter one throughout.
python3 - "$history" <<'EOF'
import random, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE work_periods (id INTEGER PRIMARY KEY, started_utc INTEGER NOT NULL, started_offset INTEGER NOT NULL, ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL, ending TEXT NOT NULL);
CREATE INDEX work_periods_by_start ON work_periods (started_utc);
CREATE INDEX work_periods_by_end ON work_periods (ended_utc);
CREATE TABLE breaks (id INTEGER PRIMARY KEY, due_utc INTEGER NOT NULL, due_offset INTEGER NOT NULL, alert_utc INTEGER, alert_offset INTEGER, ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL, ending TEXT NOT NULL, seconds_open INTEGER NOT NULL DEFAULT 0, postponed_seconds INTEGER NOT NULL DEFAULT 0, held_seconds INTEGER NOT NULL DEFAULT 0, held_by TEXT NOT NULL DEFAULT '');
CREATE INDEX breaks_by_due ON breaks (due_utc);
CREATE TABLE pauses (id INTEGER PRIMARY KEY, started_utc INTEGER NOT NULL, started_offset INTEGER NOT NULL, planned_until_utc INTEGER, planned_until_offset INTEGER, ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL, ending TEXT NOT NULL);
CREATE INDEX pauses_by_start ON pauses (started_utc);
CREATE INDEX pauses_by_end ON pauses (ended_utc);
PRAGMA user_version = 1;
""")
random.seed(5)
offset = 3600
today = int(time.time()) // 86400 * 86400
periods, breaks, pauses = [], [], []
for day in range(today - 5 * 365 * 86400, today + 86400, 86400):
    moment = day + 7 * 3600  # 08:00 in Berlin
    for cycle in range(68):
        if cycle == 34:
            pauses.append((moment, offset, moment + 1800, offset, moment + 1800, offset, "resumed"))
            moment += 1800
        length = random.randint(300, 540)
        alert = cycle % 6 == 5
        periods.append((moment, offset, moment + length, offset, "alert" if alert else "natural-break"))
        moment += length
        if alert:
            ending, open_for = random.choice([("start-working", 300), ("ignored-then-start-working", 20), ("postponed", 5)])
            breaks.append((moment, offset, moment, offset, moment + open_for, offset, ending, open_for, 300 if ending == "postponed" else 0, 0, ""))
            moment += open_for
        else:
            rest = random.randint(180, 300)
            breaks.append((moment, offset, None, None, moment + rest, offset, "rested", 0, 0, 0, ""))
            moment += rest
db.executemany("INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (?,?,?,?,?)", periods)
db.executemany("INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset, ending, seconds_open, postponed_seconds, held_seconds, held_by) VALUES (?,?,?,?,?,?,?,?,?,?,?)", breaks)
db.executemany("INSERT INTO pauses (started_utc, started_offset, planned_until_utc, planned_until_offset, ended_utc, ended_offset, ending) VALUES (?,?,?,?,?,?,?)", pauses)
db.commit()
print(f"history.sqlite: {len(periods) + len(breaks) + len(pauses)} rows "
      f"({len(periods)} work periods, {len(breaks)} breaks, {len(pauses)} pauses)")
EOF
ls -l "$history" | awk '{ printf "file size: %.1f MiB\n", $5 / 1048576 }'

echo
echo "Query plans for the last 30 days (the statements as the store reads them):"
"$probe" --plans "$history"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
status() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "within" : "OVER" }'; }

echo
echo "The Statistics window, first opened, the last 30 days shown (ms, median of $runs runs):"
: >"$work/window"
for ((run = 0; run < runs; run++)); do
    "$probe" "$history" "$binary_dir/libtessaro-statistics.so" >>"$work/window"
done
for step in store figures module window range drawn charts; do
    printf '  %-8s %7.1f\n' "$step" "$(awk -v s="$step" '$1 == s { print $2 }' "$work/window" | median)"
done
# Opening is what the user waits for: the module, the window, the range, the drawing; the
# figures read alone before are the probe's own.
awk '$1 == "module" { run++ } $1 ~ /^(module|window|range|drawn)$/ { sum[run] += $2 }
     END { for (r in sum) print sum[r] }' "$work/window" >"$work/opened"
shown=$(median <"$work/opened")
printf 'Opened and showing the last 30 days: %.1f ms (target <= 300: %s)\n' "$shown" "$(status "$shown" 300)"

echo
echo "tessaro stats --days 30 --json (ms, median of $runs runs):"
: >"$work/cli"
for ((run = 0; run < runs; run++)); do
    python3 -c '
import subprocess, sys, time
start = time.perf_counter()
result = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
print((time.perf_counter() - start) * 1000 if result.returncode == 0 else "failed")' \
        "$work/app/tessaro" stats --days 30 --json >>"$work/cli"
done
grep -q failed "$work/cli" && { echo "tessaro stats failed"; exit 1; }
cli=$(median <"$work/cli")
printf 'tessaro stats --days 30 --json: %.1f ms (target <= 100: %s)\n' "$cli" "$(status "$cli" 100)"
echo "(load average now: $(cut -d' ' -f1-3 /proc/loadavg); on a busy machine the wall times include waiting for a core)"
