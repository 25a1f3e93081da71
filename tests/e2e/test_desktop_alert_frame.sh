# Under xfwm4, which frames a window by the functions it asks for: the break alert gets a title
# bar whose only function is moving, so the manager offers neither minimise nor maximise and
# draws no button for them nor the window menu; it stays on top. Alt+F4 still closes it, and
# that ends the break as "Start Working" does: the countdown starts again from the full work
# time. (Openbox keeps its buttons whatever a window asks; test_desktop_alert.sh checks what it
# still allows there.)
source "$(dirname "$0")/lib.sh"

start_desktop xfwm4
exe=$(install_copy)
start_tessaro "$exe"
window=$(wait_for_window Tessaro)

alert_window() {
    xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1
}
alert_shown() { [[ -n "$(alert_window)" ]]; }
alert_gone() { ! alert_shown; }
allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/.* = //p'; }
has_allowed_actions() { [[ -n "$(allowed_actions "$1")" ]]; }
counting_from_full_time() { timeout 10 "$exe" status | grep -Eq '^Next rest in (20:00|19:5[0-9])'; }

# A relative move, as a real mouse makes, starts the count, so the alert is not cancelled by the
# restart rule; then the break is asked for on the command line.
xdotool mousemove --sync 400 400
for _ in 1 2 3; do
    xdotool mousemove_relative 5 5
    sleep 0.3
done
"$exe" break
wait_for 10 alert_shown || fail "no alert after 'tessaro break'"
alert=$(alert_window)
wait_for 10 has_allowed_actions "$alert" || fail "the window manager never took the alert on"

# What the alert asks for: functions and decorations given, moving the only function, border
# and title the only decorations.
read -r flags functions decorations _ < <(xprop -id "$alert" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ',')
((flags & 1 && flags & 2)) || fail "the alert leaves functions or decorations open: flags $flags"
((functions == 4)) || fail "the alert allows more than moving: functions $functions"
((decorations == 10)) || fail "the alert asks for more than border and title: decorations $decorations"
# What the window manager makes of it.
actions=$(allowed_actions "$alert")
for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    [[ "$actions" != *_NET_WM_ACTION_${action}* ]] || fail "the alert offers $action: $actions"
done
[[ "$actions" == *_NET_WM_ACTION_MOVE* ]] || fail "the alert cannot be moved: $actions"
has_state "$alert" _NET_WM_STATE_ABOVE || fail "the alert is not on top: $(net_wm_state "$alert")"
has_frame_extents "$alert" || fail "the alert has no frame"
read -r _ _ top _ < <(frame_extents "$alert")
((top > 10)) || fail "the alert has no title bar: frame extents $(frame_extents "$alert")"
# The title bar as drawn: grey theme, grey title, and no coloured window icon, which is the
# button of the window menu.
read -r fx fy fw _ < <(frame_geometry "$alert")
"$TESSARO_TEST_TOOLS/grab_screen" "$SCRATCH/title.ppm" "$fx" "$fy" "$fw" "$top" ||
    fail "could not grab the title bar"
coloured=$(python3 - "$SCRATCH/title.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
pixels = data[at + 1:]
print(sum(1 for i in range(0, len(pixels) - 2, 3)
          if max(pixels[i:i + 3]) - min(pixels[i:i + 3]) > 60))
PY
)
((coloured == 0)) || fail "the title bar shows the window menu's icon: $coloured coloured pixels"

# The manager's close command, after a click has given the alert the keyboard.
click_to_focus "$alert"
xdotool keydown alt key F4
sleep 0.3
xdotool keyup alt
wait_for 5 alert_gone || fail "Alt+F4 did not close the alert"
is_running "$LAST_PID" || fail "closing the alert ended the program"
wait_for 5 counting_from_full_time ||
    fail "after the alert was closed the count is: $(timeout 10 "$exe" status)"
echo "PASS"
