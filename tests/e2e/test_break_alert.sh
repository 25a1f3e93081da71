# Test Alert from the tray menu (opened by the right button on the time-left window): a
# top-most window titled Tessaro within two seconds, "Break time." in the log, Enter ignored
# during the five-second countdown and taken after it, and the hint back at the full period at
# once. A second alert is pushed aside with Ignore. Screenshots go to $TESSARO_SCREENSHOT_DIR
# when it is set.
source "$(dirname "$0")/lib.sh"

shots=${TESSARO_SCREENSHOT_DIR:-$SCRATCH}
mkdir -p "$shots"
exe=$(install_copy)
folder=$(dirname "$exe")
log="$folder/Tessaro.log"
start_tray_host
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"

# The alert is the visible window titled Tessaro that is not the time-left window.
alert_window() {
    xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1
}
alert_shown() { [[ -n "$(alert_window)" ]]; }
alert_gone() { ! alert_shown; }
log_has_break() { [[ $(tr -d '\r' <"$log" | grep -c '> Break time\.$') -ge $1 ]]; }

# Pointer onto the window: that movement starts the countdown, so the alert is not cancelled
# by the restart rule. Then Test Alert, the seventh item of the menu (after Enable, Pause, Hold
# Breaks for a Meeting, Reset Work Time, Show Window and Stay on Top).
test_alert() {
    read -r x y w h < <(window_geometry "$window")
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
    # A warp is not seen as movement; a relative move, as a real mouse makes, is.
    xdotool mousemove_relative 5 5
    sleep 1.5
    open_menu_here
    xdotool key Down Down Down Down Down Down Down Return
    chosen=$SECONDS
}

test_alert
wait_for 2 alert_shown || fail "no alert within two seconds of Test Alert"
alert=$(alert_window)
xprop -id "$alert" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
    fail "the alert is not top-most: $(xprop -id "$alert" _NET_WM_STATE)"
wait_for 2 log_has_break 1 || fail "no 'Break time.' in the log: $(tail -n3 "$log")"
read -r ax ay aw ah < <(window_geometry "$alert")
[[ "$aw $ah" == "597 380" ]] || fail "the alert is ${aw}x${ah}, expected 597x380"
[[ "$ax $ay" == "$(((1920 - 597) / 2)) $(((1080 - 380) / 2))" ]] ||
    fail "the alert is at $ax,$ay, not centred"

xdotool windowfocus --sync "$alert"
xdotool key Return
sleep 0.5
alert_shown || fail "Enter closed the alert during the countdown"
"$TESSARO_TEST_TOOLS/grab_screen" "$shots/break-alert.png"

# From the fifth second on, Enter means Start Working.
while ((SECONDS - chosen < 7)); do sleep 0.2; done
xdotool windowfocus --sync "$alert"
xdotool key Return
wait_for 2 alert_gone || fail "Enter did not close the alert after the countdown"
tray_tooltip | grep -q 'Next Rest: 20:00' || fail "after the break the hint is: $(tray_tooltip)"

# A second alert, pushed aside: half the size, in the top right corner, translucent.
test_alert
wait_for 2 alert_shown || fail "no second alert"
alert=$(alert_window)
wait_for 2 log_has_break 2 || fail "the second alert did not log 'Break time.'"
read -r ax ay aw ah < <(window_geometry "$alert")
xdotool mousemove --sync $((ax + 597 - 3 - 131 - 3 - 53)) $((ay + 380 - 38 + 3 + 16))
xdotool click 1
sleep 1.5
read -r ax ay aw ah < <(window_geometry "$alert")
[[ "$ax $ay $aw $ah" == "$((1920 - 298)) 0 298 190" ]] ||
    fail "after Ignore the alert is at $ax,$ay ${aw}x${ah}"
opacity=$(xprop -id "$alert" _NET_WM_WINDOW_OPACITY | sed -n 's/.* = //p')
[[ -n "$opacity" ]] && ((opacity < 0xffffffff * 51 / 100 && opacity > 0xffffffff * 49 / 100)) ||
    fail "after Ignore the opacity is '$opacity'"
"$TESSARO_TEST_TOOLS/grab_screen" "$shots/break-alert-ignored.png"
alert_shown || fail "Ignore closed the alert"
echo "PASS"
