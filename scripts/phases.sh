# Times the phases of a build-and-test run. Source it; run_phase NAME COMMAND... runs the
# command and, when TESSARO_PHASE_LOG names a file, adds "NAME<TAB>seconds" to it, also when the
# command fails. .ci/run prints the file at its end.
run_phase() {
    local name=$1 start rc=0
    shift
    start=$(date +%s.%N)
    "$@" || rc=$?
    if [[ -n "${TESSARO_PHASE_LOG:-}" ]]; then
        awk -v name="$name" -v start="$start" -v end="$(date +%s.%N)" -v rc="$rc" \
            'BEGIN { printf "%s\t%.0f\t%s\n", name, end - start, rc == 0 ? "" : "failed" }' \
            >>"$TESSARO_PHASE_LOG"
    fi
    return "$rc"
}

# Prints the phases logged so far as a table, with their sum.
print_phases() {
    [[ -s "${TESSARO_PHASE_LOG:-}" ]] || return 0
    awk -F'\t' '
        { printf "  %-22s %5d s  %6.1f min  %s\n", $1, $2, $2 / 60, $3; total += $2 }
        END { printf "  %-22s %5d s  %6.1f min\n", "all phases", total, total / 60 }' \
        "$TESSARO_PHASE_LOG"
}
