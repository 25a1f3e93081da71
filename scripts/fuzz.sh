#!/usr/bin/env bash
# Fuzzes every parser of outside input for a set time each (libFuzzer, clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer). Starts from the checked-in corpus under
# tests/fuzz/corpus; what a run finds (crash-*, a broken property) lands in build-fuzz/findings.
#
#   scripts/fuzz.sh [target ...]          (default: all)
#   FUZZ_SECONDS=300 scripts/fuzz.sh      (seconds per target, default 60)
#   FUZZ_MERGE=1 scripts/fuzz.sh          (afterwards add inputs that reach new code to the corpus)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build_dir=${TESSARO_FUZZ_BUILD_DIR:-build-fuzz}
all=(settings_file text_decoding log_reader language_file check_reply unscramble color_text
    capture_streams)
targets=("${@:-${all[@]}}")

command -v clang++ >/dev/null || { echo "clang++ is needed for libFuzzer" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARO_FUZZ=ON -DTESSARO_BUILD_TESTS=ON -DTESSARO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" --target "${targets[@]/#/fuzz_}"

findings="$build_dir/findings"
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
    corpus="$build_dir/corpus/$target"
    mkdir -p "$corpus"
    cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
    echo "== $target: $seconds s"
    if ! "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$target-" -print_final_stats=1 "$corpus" \
        2>"$build_dir/$target.log"; then
        status=1
        echo "   FOUND something: $(ls "$findings"/"$target"-* 2>/dev/null | tr '\n' ' ')"
    fi
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)|^#[0-9]+ *DONE' \
        "$build_dir/$target.log" || true
    if [[ "${FUZZ_MERGE:-0}" == 1 ]]; then
        "$build_dir/fuzz/fuzz_$target" -merge=1 tests/fuzz/corpus/"$target" "$corpus" \
            2>>"$build_dir/$target.log" >/dev/null
    fi
done
exit "$status"
