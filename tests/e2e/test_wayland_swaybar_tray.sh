# sway 1.7's bar draws no menu for a tray icon: its right button asks the program to open the
# menu (ContextMenu), which opens at the place swaybar names, and it is the menu whose Exit ends
# the program.
source "$(dirname "$0")/lib.sh"
skip_without sway swaybar Xwayland setpriv swaymsg
start_session_bus_for_all
start_sway xwayland tray
bar_tray_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true
}
wait_for 20 bar_tray_up || fail "swaybar's tray did not start: $(tail -n 20 "$SCRATCH/sway.out")"
exe=$(install_copy)
folder=$(dirname "$exe")
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
icon_shown() { grep -q "Registering Status Notifier Item" "$SCRATCH/sway.out"; }
wait_for 20 icon_shown || fail "the icon never reached swaybar: $(tail -n 20 "$SCRATCH/sway.out")"

read -r width height < <(swaymsg -t get_outputs | python3 -c '
import json, sys
mode = json.load(sys.stdin)[0]["current_mode"]
print(mode["width"], mode["height"])')
other_windows() { xdotool search --onlyvisible --pid "$LAST_PID" 2>/dev/null | grep -vx "$window" || true; }
menu_shown() { [[ -n "$(other_windows)" ]]; }
# The only icon sits at the bar's right end; 273 is the right button.
right_click_icon() {
    "$TESSARO_TEST_TOOLS/wayland_tool" click $((width - 8)) 8 273 "$width" "$height" ||
        fail "the click failed"
}
# swaybar may take the icon in before it has drawn it: a click that finds no icon is tried again.
for _ in 1 2 3; do
    right_click_icon
    wait_for 3 menu_shown && break
done
menu_shown || fail "the right button on the icon opened no menu"
read -r x y w h < <(window_geometry "$(other_windows | head -n1)")
((w > 100 && h > 200)) || fail "the window that opened is no menu: ${w}x$h"
# At the pointer, as far right as the screen lets it go.
((y < 30 && x + w == width)) || fail "the menu opened at $x, $y (${w}x$h)"

sleep 0.2
xdotool key Up Return
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "Exit did not end the program"
last=$(tr -d '\r' <"$folder/Tessaro.log" | tail -n1)
[[ "$last" == *"> Software terminated by user." ]] || fail "last log line: $last"
echo "PASS"
