# `tessaro break` is the user asking for a break by name: the alert opens at once, also when
# nobody has touched keyboard or mouse since the start (which the idle rule would take as a rest
# already had and restart the period for), and also while counting is paused, which it stays.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
printf '[Settings]\nMinutes=20\nIdleMinutes=1\n' >"$folder/settings.ini"
break_open() { [[ "$(status_field break_open)" == True ]]; }
alert_logged() { (($(tr -d '\r' <"$folder/Tessaro.log" | grep -c '> Break time\.$') >= $1)); }

for state in untouched paused; do
    start_tessaro "$exe"
    pid=$LAST_PID
    wait_for_window Tessaro >/dev/null
    wait_for 30 copy_answers || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"
    [[ $state == paused ]] && { "$exe" pause || fail "pause failed"; }
    "$exe" break || fail "break failed while $state"
    wait_for 10 break_open || fail "break opened no alert while $state: $("$exe" status)"
    count=1
    [[ $state == paused ]] && count=2
    wait_for 10 alert_logged "$count" || fail "no 'Break time.' while $state: $(cat "$folder/Tessaro.log")"
    # Two ticks later the alert is still there: nothing restarted the period under it.
    sleep 2
    break_open || fail "the alert did not stay open while $state: $("$exe" status)"
    if [[ $state == paused ]]; then
        [[ "$(status_field counting_enabled)" == False ]] ||
            fail "a break asked for while paused switched counting on: $("$exe" status --json)"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
echo "PASS"
