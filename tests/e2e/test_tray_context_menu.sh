# A panel whose tray shows no menu of its own (swaybar of sway 1.7) asks the program to open
# it: the StatusNotifierItem's ContextMenu(x, y) for the right button, SecondaryActivate(x, y) for
# the middle one. Either opens the tray menu at the place the panel names, and it is the menu
# whose Exit ends the program.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
start_tray_host
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"

# The program's visible windows other than the time-left window, one a line.
other_windows() { xdotool search --onlyvisible --pid "$LAST_PID" 2>/dev/null | grep -vx "$window" || true; }
no_menu() { [[ -z "$(other_windows)" ]]; }
menu_shown() { [[ -n "$(other_windows)" ]]; }
ask_for_menu() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        "org.kde.StatusNotifierItem.$1" int32:"$2" int32:"$3" >/dev/null ||
        fail "the icon did not answer $1"
}
# ask_and_check METHOD X Y: the menu opens with its corner at the place named.
ask_and_check() {
    wait_for 5 no_menu || fail "a window other than the time-left window is open: $(other_windows)"
    ask_for_menu "$@"
    wait_for 10 menu_shown || fail "$1($2, $3) opened no menu"
    local menu x y w h
    menu=$(other_windows | head -n1)
    read -r x y w h < <(window_geometry "$menu")
    ((w > 100 && h > 200)) || fail "the window that opened is no menu: ${w}x$h"
    ((x == $2 && y == $3)) || fail "$1($2, $3) opened the menu at $x, $y"
}

ask_and_check ContextMenu 700 300
xdotool key Escape
ask_and_check SecondaryActivate 400 200
xdotool key Escape

# The panel's own menu (the exported one) is still there for the panels that show it.
tray_menu_labels | grep -qx "Exit" || fail "the exported menu lost its items: $(tray_menu_labels)"

# The same menu: its last item ends the program.
ask_and_check ContextMenu 500 250
sleep 0.2
xdotool key Up Return
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "Exit did not end the program"
last=$(tr -d '\r' <"$folder/Tessaro.log" | tail -n1)
[[ "$last" == *"> Software terminated by user." ]] || fail "last log line: $last"
echo "PASS"
