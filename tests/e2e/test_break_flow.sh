# Breaks that fit the day, with the real program under openbox and tint2: a pause from the tray
# menu shows until when, survives a restart and ends when counting is switched on; a short pause
# ends by itself; the command line pauses until tomorrow, postpones a break with its alert open
# (and refuses with a reason when no break is near) and holds breaks for a meeting; each outcome
# is a line of its own in the event log.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
log="$folder/Tessaro.log"
start_desktop openbox
start_tray_host
printf '[Settings]\nMinutes=1\n[Breaks]\nPostpone=ON\n' >"$folder/settings.ini"
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
status_ok() { "$exe" status >/dev/null 2>&1; }
wait_for 30 status_ok || fail "the running copy never answered"
wait_for 20 tray_registered || fail "the tray icon never registered"

run_cli() {
    local expected=$1 status=0
    shift
    timeout 20 "$exe" "$@" >"$SCRATCH/out" 2>"$SCRATCH/err" || status=$?
    out=$(cat "$SCRATCH/out")
    err=$(cat "$SCRATCH/err")
    ((status == expected)) || fail "tessaro $* ended with $status, not $expected; out: $out; err: $err"
}
json_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
logged() { grep -qF "$1" "$log"; }

# The user is at work: a rest since the start would restart every period.
xdotool mousemove_relative 5 5

# A pause of 30 minutes from the tray menu.
tray_menu_click "For 30 Minutes"
paused() { [[ "$(json_field counting_enabled)" == False && "$(json_field paused_until)" != None ]]; }
wait_for 5 paused || fail "the menu's pause did not pause: $("$exe" status --json)"
until=$(json_field paused_until)
tray_tooltip | grep -q "Paused until" || fail "the tray's hint does not say until when: $(tray_tooltip)"
tray_menu_labels | grep -q "^Paused until " || fail "the menu does not say until when: $(tray_menu_labels)"
grep -q "^PausedUntil=$until" "$folder/settings.ini" || fail "the pause was not kept: $(cat "$folder/settings.ini")"
wait_for 5 logged "Counting paused until " || fail "the pause was not logged: $(cat "$log")"

# The program ends and starts again: still paused, until the same moment.
kill "$LAST_PID"
wait_for 5 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the program did not end"
start_tessaro "$exe"
wait_for 30 status_ok || fail "the restarted copy never answered"
[[ "$(json_field counting_enabled) $(json_field paused_until)" == "False $until" ]] ||
    fail "restarted, the pause is gone: $("$exe" status --json)"
wait_for 20 tray_registered || fail "the tray icon never registered again"

# Enable ends it.
tray_menu_click "Enable"
counting() { [[ "$(json_field counting_enabled)" == True ]]; }
wait_for 5 counting || fail "Enable did not end the pause: $("$exe" status --json)"
[[ "$(json_field paused_until)" == None ]] || fail "the pause outlived Enable: $("$exe" status --json)"
wait_for 5 logged "Pause ended by the user." || fail "the end was not logged: $(cat "$log")"

# A short pause ends by itself.
run_cli 0 pause --for 3s
[[ "$(json_field counting_enabled)" == False ]] || fail "pause --for did not pause"
wait_for 10 counting || fail "the pause did not end by itself: $("$exe" status --json)"
wait_for 5 logged "Pause ended, counting resumed." || fail "the end was not logged: $(cat "$log")"

# Until tomorrow: 04:00 tomorrow without working hours.
run_cli 0 pause --until-tomorrow
tomorrow=$(date -d tomorrow +%F)
[[ "$(json_field paused_until)" == "${tomorrow}T04:00:00"* ]] ||
    fail "until tomorrow is $(json_field paused_until), not ${tomorrow}T04:00"
run_cli 0 status
[[ "$out" == *"paused until $tomorrow 04:00" ]] || fail "the status line says: $out"
run_cli 0 resume

# No break near: postpone says why. With the alert open it closes the alert.
run_cli 1 postpone
[[ "$err" == "tessaro: No break is near enough to postpone" ]] || fail "postpone said: $err"
xdotool mousemove_relative 5 5
run_cli 0 break
break_open() { [[ "$(json_field break_open)" == True ]]; }
wait_for 10 break_open || fail "break opened no alert"
run_cli 0 postpone 2m
break_closed() { [[ "$(json_field break_open)" == False ]]; }
wait_for 10 break_closed || fail "postpone left the alert open"
remaining=$(json_field remaining_work_seconds)
((remaining > 100 && remaining <= 120)) || fail "postponed by 2 minutes, $remaining s are left; log: $(cat "$log")"
wait_for 5 logged "Break postponed by 2 minutes." || fail "the postpone was not logged: $(cat "$log")"

# Holding breaks for a meeting, and ending the hold.
run_cli 0 hold --for 45m
[[ "$(json_field breaks_held_until)" != None ]] || fail "hold did not hold: $("$exe" status --json)"
wait_for 5 bash -c "$(declare -f tray_menu_labels tray_item); tray_menu_labels | grep -q '^Breaks held until '" ||
    fail "the menu does not say how long breaks are held: $(tray_menu_labels)"
wait_for 5 logged "Breaks held until " || fail "the hold was not logged: $(cat "$log")"
run_cli 0 hold --end
[[ "$(json_field breaks_held_until)" == None ]] || fail "hold --end left: $("$exe" status --json)"
wait_for 5 logged "Hold on breaks ended." || fail "the hold's end was not logged: $(cat "$log")"
echo "PASS"
