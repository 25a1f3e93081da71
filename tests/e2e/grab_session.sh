# Shared steps of the tests of input under grabs: the program running with an idle time of one
# minute, a program that holds grabs, and samples of the running copy's state taken while the
# test plays the user. Source after lib.sh.

# Starts a copy that restarts the work period after one idle minute; sets $exe.
start_counting_copy() {
    exe=$(install_copy)
    printf '[Settings]\nMinutes=20\nIdleMinutes=1\nShowIdleTime=ON\n' >"$(dirname "$exe")/settings.ini"
    start_tessaro "$exe"
    wait_for_window Tessaro >/dev/null
    wait_for 30 copy_answers || fail "the running copy never answered: $(cat "$SCRATCH/tessaro.out")"
}

# A number from the running copy's state: idle_seconds or remaining_work_seconds.
state_number() { "$exe" status --json | sed -n "s/.*\"$1\":\([0-9-]*\).*/\1/p"; }

# Moves the pointer a little, as a user does, and waits until the copy counts down.
start_counting() {
    xdotool mousemove_relative -- 5 5
    counting() { (($(state_number remaining_work_seconds) < 1200)); }
    wait_for 20 counting || fail "the countdown did not start: $("$exe" status)"
}

# start_grabber [--keyboard] [--pointer]: starts the grabbing program and waits until it holds
# its grabs; sets $GRAB_WINDOW (decimal) and $GRABBER (its process).
start_grabber() {
    local out="$SCRATCH/grab.$RANDOM.out"
    "$TESSARO_TEST_TOOLS/grab_input" "$@" >"$out" 2>&1 &
    GRABBER=$!
    GRAB_OUT=$out
    PIDS+=("$GRABBER")
    wait_for 20 grep -q '^ready' "$out" || fail "the grabbing program did not take its grabs: $(cat "$out")"
    GRAB_WINDOW=$(sed -n 's/^ready \([0-9]*\).*/\1/p' "$out")
}
stop_grabber() {
    kill "$GRABBER"
    wait "$GRABBER" 2>/dev/null || true
}

# keep_doing COMMAND...: runs the command again and again in the background, a fifth of a second
# apart, as a user keeps typing or moving; stop it with stop_doing.
keep_doing() {
    (while true; do "$@" >/dev/null 2>&1; sleep 0.2; done) &
    DOING=$!
    PIDS+=("$DOING")
}
stop_doing() {
    kill "$DOING"
    wait "$DOING" 2>/dev/null || true
}

# sample_for SECONDS: writes "idle_seconds remaining_work_seconds" of the running copy to
# $SCRATCH/samples about twice a second for that long.
sample_for() {
    local deadline=$((SECONDS + $1)) json idle remaining
    SAMPLED_SECONDS=$1
    : >"$SCRATCH/samples"
    while ((SECONDS < deadline)); do
        json=$("$exe" status --json)
        idle=$(sed -n 's/.*"idle_seconds":\([0-9-]*\).*/\1/p' <<<"$json")
        remaining=$(sed -n 's/.*"remaining_work_seconds":\([0-9-]*\).*/\1/p' <<<"$json")
        echo "$idle $remaining" >>"$SCRATCH/samples"
        sleep 0.5
    done
}

# check_samples MAX_IDLE WHAT: while the user was doing WHAT, the idle time never went above
# MAX_IDLE seconds and the work period counted down all along, never starting again.
check_samples() {
    local max_idle=$1 what=$2 count highest restarts counted
    count=$(grep -c '' "$SCRATCH/samples")
    ((count >= 10)) || fail "only $count samples of the running copy while the user was $what"
    highest=$(awk 'NR == 1 || $1 > m { m = $1 } END { print m + 0 }' "$SCRATCH/samples")
    restarts=$(awk 'NR > 1 && $2 > last { n++ } { last = $2 } END { print n + 0 }' "$SCRATCH/samples")
    counted=$(awk 'NR == 1 { first = $2 } { last = $2 } END { print first - last }' "$SCRATCH/samples")
    ((highest <= max_idle && restarts == 0 && counted >= SAMPLED_SECONDS - 5)) ||
        fail "while the user was $what for $SAMPLED_SECONDS s, the idle time reached $highest s (at most $max_idle wanted), the work period started again $restarts times and counted $counted s down; idle and remaining seconds:
$(tr '\n' ' ' <"$SCRATCH/samples")"
    echo "while the user was $what: idle at most $highest s in $count samples, $counted s counted down"
}
