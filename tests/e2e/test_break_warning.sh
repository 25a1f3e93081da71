# The warning before a break, with the real program and a stand-in notification server that shows
# actions: 30 seconds before zero a notification says so, with "Postpone" and "Start Now"; its
# Postpone puts the break off by the minutes set, its Start Now opens the alert at once; each is a
# line of the event log. Nothing of it takes the keyboard: it is the desktop's notification.
source "$(dirname "$0")/lib.sh"

"$TESSARO_TEST_TOOLS/fake_notifications" --capabilities body,actions \
    --record "$SCRATCH/notifications.jsonl" >"$SCRATCH/notifications.out" 2>&1 &
PIDS+=($!)
wait_for 5 grep -q '^ready' "$SCRATCH/notifications.out" || fail "the stand-in server did not start"
start_tray_host
exe=$(install_copy)
folder=$(dirname "$exe")
log="$folder/Tessaro.log"
printf '[Settings]\nMinutes=1\n[Breaks]\nWarningSeconds=30\n' >"$folder/settings.ini"
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
status_ok() { "$exe" status >/dev/null 2>&1; }
wait_for 30 status_ok || fail "the running copy never answered"
json_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
logged() { grep -qF "$1" "$log"; }

# The user works with the mouse throughout.
(while :; do xdotool mousemove_relative 1 0; sleep 0.5; done) &
PIDS+=($!)

# The Notify calls so far that say "Break in 30 seconds", as "id<TAB>actions<TAB>hints" lines.
warnings() {
    python3 - "$SCRATCH/notifications.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    call = json.loads(line)
    if call.get("call") == "Notify" and call.get("body") == "Break in 30 seconds":
        print(call["id"], ",".join(call["actions"]), json.dumps(call["hints"], sort_keys=True),
              sep="\t")
PY
}
warned_times() { [[ "$(warnings | wc -l)" -ge "$1" ]]; }
wait_for 50 warned_times 1 || fail "no warning came: $(cat "$SCRATCH/notifications.jsonl")"
IFS=$'\t' read -r id actions hints < <(warnings | head -n1)
[[ "$actions" == "postpone,Postpone 5 min,start,Start Now" ]] || fail "the warning's actions: $actions"
[[ "$hints" == *'"transient": ["b", true]'* ]] || fail "the warning's hints: $hints"
remaining=$(json_field remaining_work_seconds)
((remaining > 0 && remaining <= 30)) || fail "warned with $remaining s left"
wait_for 5 logged "Break warning shown." || fail "the warning was not logged: $(cat "$log")"

# Postpone, from the notification.
dbus-send --session --print-reply --dest=org.freedesktop.Notifications /Control \
    example.quelima.NotificationsControl.InvokeAction uint32:"$id" string:postpone >/dev/null
postponed() { (($(json_field remaining_work_seconds) > 300)); }
wait_for 5 postponed || fail "Postpone left $(json_field remaining_work_seconds) s"
wait_for 5 logged "Break postponed by 5 minutes." || fail "the postpone was not logged: $(cat "$log")"
[[ "$(json_field break_open)" == False ]] || fail "a postponed break opened its alert"

# A fresh period, a second warning, and Start Now opens the alert at once.
"$exe" reset || fail "reset failed"
wait_for 50 warned_times 2 || fail "no second warning came: $(cat "$SCRATCH/notifications.jsonl")"
IFS=$'\t' read -r id _ < <(warnings | tail -n1)
dbus-send --session --print-reply --dest=org.freedesktop.Notifications /Control \
    example.quelima.NotificationsControl.InvokeAction uint32:"$id" string:start >/dev/null
# Within seconds of the choice, not at zero some 25 seconds later.
break_open() { [[ "$(json_field break_open)" == True ]]; }
wait_for 5 break_open || fail "Start Now opened no alert: $("$exe" status --json)"
echo "PASS"
