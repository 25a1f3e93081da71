# Shared steps of the tests in which something on the desktop holds a break: a copy of the
# program with a one-minute period whose breaks wait for the given hold signals alone, the user
# at work throughout, and the checks of a break that waits and then opens. Source after lib.sh.

# start_holding_copy SOURCE: SOURCE is the one signal switched on (DoNotDisturb, FullScreen or
# MediaCapture).
start_holding_copy() {
    exe=$(install_copy)
    folder=$(dirname "$exe")
    log="$folder/Tessaro.log"
    local switches="" source
    for source in DoNotDisturb FullScreen MediaCapture; do
        switches+="HoldFor$source=$([[ $source == "$1" ]] && echo ON || echo OFF)\n"
    done
    printf "[Settings]\nMinutes=1\n[Breaks]\nHoldBreaks=ON\n$switches" >"$folder/settings.ini"
    start_tessaro "$exe"
    wait_for_window Tessaro >/dev/null
    status_ok() { "$exe" status >/dev/null 2>&1; }
    wait_for 30 status_ok || fail "the running copy never answered"
    # The user works with the mouse throughout.
    (while :; do xdotool mousemove_relative 1 0; sleep 0.5; done) &
    PIDS+=($!)
}

json_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
logged() { grep -qF "$1" "$log"; }

# expect_held_by REASON: within the minute and a little more the break falls due and waits,
# held by REASON alone, and stays shut while it holds.
expect_held_by() {
    waiting() { [[ "$(json_field break_waiting)" == True ]]; }
    wait_for 80 waiting || fail "the break never waited: $("$exe" status --json)"
    held() { [[ "$(json_field held_by)" == "['$1']" ]]; }
    wait_for 5 held "$1" || fail "held by: $(json_field held_by), not $1"
    wait_for 5 logged "Break held: $1." || fail "the hold was not logged: $(cat "$log")"
    sleep 12
    [[ "$(json_field break_open)" == False ]] || fail "the alert opened while $1 held it"
}

# expect_alert_after_hold: called as the hold ends; the alert opens about 10 s later.
expect_alert_after_hold() {
    local ended=$SECONDS
    break_open() { [[ "$(json_field break_open)" == True ]]; }
    wait_for 30 break_open || fail "the alert did not open after the hold: $("$exe" status --json)"
    ((SECONDS - ended >= 9)) || fail "the alert opened $((SECONDS - ended)) s after the hold ended"
    wait_for 5 logged "Break no longer held." || fail "the hold's end was not logged: $(cat "$log")"
}
