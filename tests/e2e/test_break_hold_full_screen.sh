# A break that falls due while a full-screen window has the focus (a presentation, a video call
# shown full screen) waits under openbox: the read-out stays at zero, the tray and the status say
# what holds it, the alert stays shut; once the window leaves full screen the alert opens some
# 10 seconds later. Each step is a line of the event log.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/hold_session.sh"

start_desktop openbox
start_tray_host
start_holding_copy FullScreen

# The user's presentation: a terminal, full screen and active.
TYPED="$SCRATCH/typed"
presentation=$(start_typing_target)
wmctrl -i -r "$presentation" -b add,fullscreen
xdotool windowactivate --sync "$presentation"
wait_for 5 is_active "$presentation" || fail "the presentation never became active"
wait_for 5 has_state "$presentation" _NET_WM_STATE_FULLSCREEN || fail "the window is not full screen"

expect_held_by full-screen
[[ "$(json_field class)" == waiting ]] || fail "while held: $("$exe" status --json)"
tray_tooltip | grep -q "Break due, held by" || fail "the tray does not say why: $(tray_tooltip)"

# The presentation ends: within the next reading and 10 seconds after it, the alert opens.
wmctrl -i -r "$presentation" -b remove,fullscreen
expect_alert_after_hold
echo "PASS"
