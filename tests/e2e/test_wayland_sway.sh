# Under sway with XWayland: the windows come through XWayland, activity comes from the
# compositor's org_kde_kwin_idle; typing (wtype) keeps the work period counting and a minute
# without input starts it again.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype Xwayland setpriv swaymsg
start_sway xwayland

exe=$(install_copy)
folder=$(dirname "$exe")
printf '[Settings]\nMinutes=5\nIdleMinutes=1\n' >"$folder/settings.ini"
QT_LOGGING_RULES="tessaro.input.debug=true" start_tessaro "$exe"

status_ok() { "$exe" status >/dev/null 2>&1; }
wait_for 30 status_ok || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"
grep -q "input back-end: org_kde_kwin_idle" "$SCRATCH/tessaro.out" ||
    fail "the program did not take activity from org_kde_kwin_idle: $(cat "$SCRATCH/tessaro.out")"

# The window is an X window, managed by sway as one.
xwayland_window() { swaymsg -t get_tree | grep -q '"shell": "xwayland"'; }
wait_for 20 xwayland_window || fail "no XWayland window in sway's tree: $(swaymsg -t get_tree)"
wait_for_window Tessaro >/dev/null

json_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }

# Before any input the period waits, as on X11: the compositor's silence in the first second
# after the program asked is no sign that someone is there.
sleep 4
(($(json_field remaining_work_seconds) >= 299)) ||
    fail "the period started before any input: $("$exe" status)"

# Typing every half second for twenty seconds: the period counts down and the idle read-out stays
# near zero.
# Typing all the time for twenty seconds, in the background: the period counts down and the idle
# read-out stays low (a busy machine may leave a gap of a second or two between keys).
typing() { while :; do wtype a || exit 1; sleep 0.3; done; }
typing &
typist=$!
PIDS+=($typist)
start=$(json_field remaining_work_seconds)
for _ in $(seq 20); do
    sleep 1
    is_running "$typist" || fail "typing failed"
    idle=$(json_field idle_seconds)
    ((idle < 5)) || fail "idle for $idle s while typing: $("$exe" status)"
done
kill "$typist"
wait "$typist" 2>/dev/null || true
remaining=$(json_field remaining_work_seconds)
((remaining <= start - 15)) || fail "the period did not count down while typing: $start -> $remaining"

# Still hands: the idle read-out climbs, and after a minute the period starts again from 5:00.
idle_climbs() { (($(json_field idle_seconds) >= 5)); }
wait_for 20 idle_climbs || fail "the idle time did not climb without input: $("$exe" status)"
restarted() { (($(json_field remaining_work_seconds) >= 299 - 3)); }
wait_for 90 restarted || fail "a minute without input did not restart the period: $("$exe" status)"

is_running "$LAST_PID" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
