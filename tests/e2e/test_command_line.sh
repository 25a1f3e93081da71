# The command line: help, version and errors without starting a copy; the commands reach the
# running copy over the session bus, report its state and fail clearly when none runs; the
# bus name passes to the next copy when the first one ends.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")

# run_cli EXPECTED_STATUS ARGS...: runs the program, keeps its output in $out and $err.
run_cli() {
    local expected=$1 status=0
    shift
    timeout 20 "$exe" "$@" >"$SCRATCH/out" 2>"$SCRATCH/err" || status=$?
    out=$(cat "$SCRATCH/out")
    err=$(cat "$SCRATCH/err")
    ((status == expected)) ||
        fail "tessaro $* ended with $status, not $expected; out: $out; err: $err"
}

run_cli 0 --help
[[ "$out" == "Usage: tessaro [COMMAND]"* ]] || fail "--help printed: $out"
[[ -z "$err" ]] || fail "--help wrote errors: $err"
run_cli 0 --version
# The same version text as the about box.
[[ "$out" == "Tessaro 1.8" ]] || fail "--version printed: $out"
run_cli 2 --frobnicate
[[ -z "$out" && "$(wc -l <<<"$err")" -eq 1 && "$err" == *"unknown option '--frobnicate'"* ]] ||
    fail "an unknown option printed: $out / $err"
run_cli 2 status --json --verbose
# None of these may start a copy: a copy would have written its log.
[[ ! -e "$folder/Tessaro.log" ]] || fail "a command-line call started the program"

for command in status reset pause resume break show quit; do
    run_cli 1 "$command"
    [[ "$err" == "tessaro: Tessaro is not running in this session" ]] ||
        fail "$command without a running copy said: $err"
done

# With German chosen in the settings the command line speaks German too, and only reads them.
printf '[Settings]\nLanguageFile=German.lang.txt\n' >"$folder/settings.ini"
cp "$folder/settings.ini" "$SCRATCH/settings-before"
german() {
    local line
    while IFS= read -r line; do
        [[ "$line" == "{$1}"* ]] && { printf '%s' "${line#"{$1}"}"; return; }
    done <"$folder/Languages/German.lang.txt"
    fail "the German file has no entry for '$1'"
}
run_cli 1 status
[[ "$err" == "tessaro: $(german 'Tessaro is not running in this session')" ]] ||
    fail "status without a running copy, in German, said: $err"
run_cli 2 Status
unknown=$(german "unknown command '%s'")
see=$(german '(see %s --help)')
[[ "$err" == "tessaro: ${unknown/\%s/Status} ${see/\%s/tessaro}" ]] ||
    fail "an unknown command, in German, said: $err"
run_cli 0 --help
usage=$(german 'Usage: %s [COMMAND]')
[[ "$out" == "${usage/\%s/tessaro}"* && "$out" == *"$(german 'print this help and exit')"* ]] ||
    fail "--help in German printed: $out"
cmp -s "$folder/settings.ini" "$SCRATCH/settings-before" || fail "the command line changed the settings"
[[ ! -e "$folder/Tessaro.log" ]] || fail "a command-line call started the program"
rm "$folder/settings.ini"

# Everything the bus announces, to check what Changed carries and how often.
dbus-monitor --session "type='signal',interface='example.quelima.Tessaro'" \
    >"$SCRATCH/signals" 2>&1 &
PIDS+=($!)

start_tray_host
printf '[Settings]\nMinutes=2\n' >"$folder/settings.ini"
start_tessaro "$exe"
first=$LAST_PID
wait_for_window Tessaro >/dev/null
status_ok() { "$exe" status >/dev/null 2>&1; }
wait_for 30 status_ok || fail "the running copy never answered"

json_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
run_cli 0 status
[[ "$out" =~ ^Next\ rest\ in\ 2:00,\ idle\ for\ [0-9]+:[0-9][0-9],\ counting$ ]] ||
    fail "status before any input: $out"

# Input starts the countdown; reset puts it back to the full period.
xdotool mousemove_relative 5 5
counted_down() { (($(json_field remaining_work_seconds) <= 117)); }
wait_for 20 counted_down || fail "the countdown did not run: $("$exe" status)"
run_cli 0 reset
(($(json_field remaining_work_seconds) >= 118)) || fail "reset left: $("$exe" status)"

run_cli 0 pause
[[ "$(json_field class)" == paused && "$(json_field counting_enabled)" == False ]] ||
    fail "after pause: $("$exe" status --json)"
before=$(json_field remaining_work_seconds)
sleep 2.5
[[ "$(json_field remaining_work_seconds)" == "$before" ]] || fail "a paused copy counted on"
run_cli 0 pause
run_cli 0 resume
[[ "$(json_field class)" == counting ]] || fail "after resume: $("$exe" status --json)"

# Hidden by a click on the tray icon, the window comes back with show.
tray_click() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
}
window_visible() { xdotool search --onlyvisible --name '^Tessaro$' >/dev/null 2>&1; }
window_hidden() { ! window_visible; }
wait_for 20 tray_registered || fail "the tray icon never registered"
tray_click
wait_for 5 window_hidden || fail "a click on the icon did not hide the window"
run_cli 0 show
wait_for 5 window_visible || fail "show did not bring the window back"

# stats --show opens the Statistics window, and a second request brings up the same one.
statistics_windows() { xdotool search --onlyvisible --name '^Statistics$' 2>/dev/null | grep -c '' || true; }
one_statistics_window() { (($(statistics_windows) == 1)); }
no_statistics_window() { (($(statistics_windows) == 0)); }
run_cli 0 stats --show
wait_for 10 one_statistics_window || fail "stats --show opened no window"
run_cli 0 stats --show
sleep 1
one_statistics_window || fail "after a second stats --show: $(statistics_windows) windows"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Statistics$' | head -n1)"
xdotool key Escape
wait_for 5 no_statistics_window || fail "Escape did not close the Statistics window"

# A break: the alert opens, the state says so, and commands that would restart the countdown
# are refused with a reason while it is open.
run_cli 0 break
break_open() { [[ "$(json_field break_open)" == True ]]; }
wait_for 20 break_open || fail "break opened no alert: $("$exe" status)"
run_cli 0 status
[[ "$out" == "Break time, the alert is open" ]] || fail "status during the break: $out"
run_cli 1 reset
[[ "$err" == "tessaro: A break is open; choose Start Working first" ]] ||
    fail "reset during the break said: $err"
run_cli 1 break

# Changed came once per change of state (pause, resume, the alert), not once a second.
sleep 1
changed=$(grep -c 'member=Changed' "$SCRATCH/signals" || true)
((changed == 3)) || fail "expected 3 Changed signals, saw $changed: $(cat "$SCRATCH/signals")"
grep -A4 'member=Changed' "$SCRATCH/signals" | tail -n4 | tr -s ' \n' ' ' |
    grep -q 'boolean true boolean true' || fail "the last Changed does not say the break is open"

# A second copy waits for the name; quitting the first hands it over.
start_tessaro "$exe"
second=$LAST_PID
starts() { tr -d '\r' <"$folder/Tessaro.log" | grep -c '> Software started\.$'; }
second_started() { (($(starts) == 2)); }
wait_for 20 second_started || fail "the second copy did not start"
run_cli 0 quit
wait_for 10 bash -c "! kill -0 $first 2>/dev/null" || fail "quit did not end the first copy"
is_running "$second" || fail "quit ended the second copy too"
last=$(tr -d '\r' <"$folder/Tessaro.log" | tail -n1)
[[ "$last" == *"> Software terminated by user." ]] || fail "quit logged: $last"
wait_for 30 status_ok || fail "the second copy did not take the bus name over"
run_cli 0 status
[[ "$out" == *", counting" ]] || fail "the second copy's status: $out"
run_cli 0 quit
wait_for 10 bash -c "! kill -0 $second 2>/dev/null" || fail "quit did not end the second copy"
echo "PASS"
