# Mouse movement starts the countdown, which the tray's tool tip shows; a click on the icon
# hides and shows the window; the right button on the window opens the tray menu, and its Exit
# ends the program with the last log line.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
start_tray_host
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"
sleep 1.5
tray_tooltip | grep -q 'Next Rest: 20:00' || fail "before any input the hint is: $(tray_tooltip)"

# Moving the mouse the way a real mouse does starts the countdown.
xdotool mousemove_relative 5 5
countdown_started() { tray_tooltip | grep -qE 'Next Rest: 19:5[0-9]'; }
wait_for 6 countdown_started ||
    fail "the countdown did not start: $(tray_tooltip)"

# A left click on the icon hides the window, a second one shows it again.
tray_click() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
}
window_visible() { xdotool search --onlyvisible --name '^Tessaro$' >/dev/null 2>&1; }
window_hidden() { ! window_visible; }
tray_click
wait_for 5 window_hidden || fail "a click on the icon did not hide the window"
tray_click
wait_for 5 window_visible || fail "a second click did not show the window again"

read -r x y w h < <(window_geometry "$window")
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
open_menu_here
xdotool key Up Return
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "Exit did not end the program"
last=$(tr -d '\r' <"$folder/Tessaro.log" | tail -n1)
[[ "$last" == *"> Software terminated by user." ]] || fail "last log line: $last"
echo "PASS"
