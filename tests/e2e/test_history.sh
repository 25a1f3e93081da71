# The history of breaks with the real program under openbox and tint2: one break taken (its
# alert open as long as the idle time), one pushed aside with Ignore, one postponed, each read
# back by `tessaro stats` while the program runs and after it has ended; the file lies beside
# settings.ini, and a rest as long as the idle time is a natural break.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
log="$folder/Tessaro.log"
start_desktop openbox
start_tray_host
printf '[Settings]\nIdleMinutes=1\n[Breaks]\nPostpone=ON\n' >"$folder/settings.ini"
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 30 copy_answers || fail "the running copy never answered"

json_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
# Today and yesterday together, so that a run across midnight counts the same.
totals() {
    "$exe" stats --days 2 --json | python3 -c "
import json, sys
t = json.load(sys.stdin)['totals']
print(t['breaks_due'], t['breaks_taken'], t['natural_breaks'], t['breaks_ignored'],
      t['breaks_postponed'], t['seconds_worked'])"
}
# The helper program writes the rows a moment after the event.
expect_totals() {
    local due taken natural ignored postponed worked tries
    for ((tries = 0; tries < 50; tries++)); do
        read -r due taken natural ignored postponed worked < <(totals)
        [[ "$due $taken $natural $ignored $postponed" == "$1" ]] && ((worked > 0)) && return
        sleep 0.2
    done
    fail "$2: due, taken, natural, ignored, postponed, seconds worked are $due $taken $natural $ignored $postponed $worked, not $1 and more than 0"
}
alert_window() {
    xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1
}
alert_shown() { [[ -n "$(alert_window)" ]]; }
alert_gone() { ! alert_shown; }
at_work() {
    xdotool mousemove_relative 5 5
    sleep 1.5
}
open_break() {
    at_work
    "$exe" break || fail "break was refused"
    wait_for 10 alert_shown || fail "no alert for the break"
    opened=$SECONDS
}
start_working() {
    local alert
    alert=$(alert_window)
    while ((SECONDS - opened < 6)); do sleep 0.2; done
    xdotool windowfocus --sync "$alert"
    xdotool key Return
    wait_for 5 alert_gone || fail "Start Working did not close the alert"
}

[[ "$(totals)" == "0 0 0 0 0 0" ]] || fail "a new copy has history: $(totals)"
[[ ! -e "$folder/history.sqlite" ]] || fail "reading the history made the file"

# Taken: the alert stays open for the idle minute.
open_break
sleep 61
start_working
[[ -f "$folder/history.sqlite" ]] || fail "no history.sqlite beside settings.ini: $(ls "$folder")"
expect_totals "1 1 0 0 0" "after a break taken"

# Ignored: pushed aside, then back to work.
open_break
alert=$(alert_window)
read -r ax ay aw ah < <(window_geometry "$alert")
# Ignore sits left of Start Working in the bottom bar.
xdotool mousemove --sync $((ax + aw - 3 - 131 - 3 - 53)) $((ay + ah - 38 + 3 + 16))
xdotool click 1
sleep 1.5
start_working
expect_totals "2 1 0 1 0" "after a break ignored"

# Postponed from the command line while the alert is open.
open_break
"$exe" postpone || fail "postpone was refused"
wait_for 10 alert_gone || fail "postpone left the alert open"
expect_totals "3 1 0 1 1" "after a break postponed"

# Some work, a rest as long as the idle time, then work again: a natural break.
at_work
sleep 62
at_work
wait_for 5 bash -c "$(declare -f totals); exe='$exe'; [[ \$(totals | cut -d' ' -f3) == 1 ]]" ||
    fail "the rest was not a natural break: $(totals)"

# The program ends; the figures stay, read from the file alone.
"$exe" quit
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the program did not end"
expect_totals "3 2 1 1 1" "after the program ended"
periods=$(python3 -c "
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(db.execute(\"SELECT group_concat(ending, ' ') FROM (SELECT ending FROM work_periods ORDER BY started_utc)\").fetchone()[0])" \
    "$folder/history.sqlite")
[[ "$periods" == "alert alert alert natural-break exit" ]] || fail "the work periods ended by: $periods"
"$exe" stats --days 1 >"$SCRATCH/table" || fail "stats failed"
grep -q "^Total " "$SCRATCH/table" || fail "the table has no total: $(cat "$SCRATCH/table")"
echo "PASS"
