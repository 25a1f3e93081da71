#!/usr/bin/env bash
# Runs the whole test suite several times in a row, side by side as ./test.sh runs it, while
# busy loops take CPU away from it, and prints each run's wall time and the tests that failed,
# then how often each test failed over all runs. A test that fails only under load is a flake to
# be mended, not a figure to be averaged. The build folder must hold a finished build.
#
#   bench/test_suite_runs.sh [build folder]        (default: build)
#   RUNS=5 BUSY=2 JOBS=4 bench/test_suite_runs.sh
# Every run's full ctest output stays in the build folder's suite-runs/ for reading afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${1:-build}")
runs=${RUNS:-5}
busy=${BUSY:-2}
jobs=${JOBS:-$(($(nproc) * 2))}
[[ -f "$build_dir/CTestTestfile.cmake" ]] || { echo "no tests in $build_dir: build it first" >&2; exit 1; }
logs=$build_dir/suite-runs
mkdir -p "$logs"

busy_pids=()
stop_busy() { ((${#busy_pids[@]} == 0)) || kill "${busy_pids[@]}" 2>/dev/null || true; }
trap stop_busy EXIT
for _ in $(seq "$busy"); do
    (while :; do :; done) &
    busy_pids+=($!)
done

echo "$runs runs of the suite with -j$jobs beside $busy busy loops on $(nproc) cores"
failed_all=()
for run in $(seq "$runs"); do
    log=$logs/run-$run.log
    start=$(date +%s.%N)
    rc=0
    (cd "$build_dir" && ctest --output-on-failure --timeout 300 -j "$jobs") >"$log" 2>&1 || rc=$?
    wall=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.0f", e - s }')
    summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary (ctest status $rc)")
    failed=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log" | sort -u | tr '\n' ' ')
    printf 'run %d: %4d s  %s  %s\n' "$run" "$wall" "$summary" "${failed:+failed: $failed}"
    for name in $failed; do failed_all+=("$name"); done
done
if ((${#failed_all[@]} == 0)); then
    echo "no test failed in $runs runs"
else
    echo "failures over $runs runs (logs in $logs):"
    printf '%s\n' "${failed_all[@]}" | sort | uniq -c | sort -rn
    exit 1
fi
