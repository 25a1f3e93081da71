# The time-left window under a window manager and panel: on first start its whole frame sits
# in the bottom-right corner of the work area, it stays out of the taskbar and the window
# switcher, shows on every workspace and carries the bell as its icon, and a minimised window comes back through the tray's
# click and through Show Window. Turning Stay on Top on and off keeps all of that, and the window
# cannot be maximised into a full-screen read-out.
source "$(dirname "$0")/lib.sh"

start_desktop openbox
start_tray_host
exe=$(install_copy)
folder=$(dirname "$exe")
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"
wait_for 5 has_frame_extents "$window" || fail "the window manager put no frame round the window"

read -r ax ay aw ah < <(work_area)
in_corner() {
    local fx fy fw fh
    read -r fx fy fw fh < <(frame_geometry "$window")
    ((fx + fw == ax + aw && fy + fh == ay + ah))
}
wait_for 5 in_corner ||
    fail "the frame is at $(frame_geometry "$window"), the work area is $ax $ay $aw $ah"
read -r fx fy _ _ < <(frame_geometry "$window")
wait_for 5 grep -q "^Top=$fy" "$folder/settings.ini" ||
    fail "the corner was not written: $(cat "$folder/settings.ini")"
[[ "$(setting_value "$folder/settings.ini" Left)" == "$fx" ]] ||
    fail "Left is not $fx: $(cat "$folder/settings.ini")"
# Width and Height are the whole window's, frame and all, and a restart gives it the same.
read -r _ _ fw fh < <(frame_geometry "$window")
outer_size_saved() {
    [[ "$(setting_value "$folder/settings.ini" Width) $(setting_value "$folder/settings.ini" Height)" == "$fw $fh" ]]
}
wait_for 5 outer_size_saved || fail "the window is ${fw}x$fh, the settings hold: $(cat "$folder/settings.ini")"
kill "$LAST_PID"
wait_for 5 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the program did not end"
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 5 has_frame_extents "$window" || fail "the restarted window got no frame"
same_outer_size() {
    local w h
    read -r _ _ w h < <(frame_geometry "$window")
    [[ "$w $h" == "$fw $fh" ]]
}
wait_for 5 same_outer_size || fail "restarted, the window is $(frame_geometry "$window"), not ${fw}x$fh"
read -r _ _ iw ih < <(window_geometry "$window")
[[ "$iw $ih" == "265 85" ]] || fail "restarted, the inside is ${iw}x$ih, not 265x85"
outer_size_saved || fail "the restart changed the saved size: $(cat "$folder/settings.ini")"
wait_for 10 tray_registered || fail "the restarted tray icon never registered"

for state in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
    has_state "$window" "$state" || fail "no $state: $(net_wm_state "$window")"
done
[[ "$(wm_desktop "$window")" == 4294967295 ]] ||
    fail "the window is on workspace $(wm_desktop "$window") only"

expect_stay_on_top_keeps_window_hints on off
wait_for 5 in_corner || fail "Stay on Top moved the frame to $(frame_geometry "$window")"

# The bell in the title bar, the taskbar and the window switcher, at their sizes.
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in 16 32 48 64; do
    [[ "$icons" == *"Icon ($size x $size)"* ]] || fail "no ${size}px window icon: '$icons'"
done

# Minimised, then back through the tray icon's click and through Show Window.
is_normal() { [[ "$(wm_state "$window")" == Normal ]]; }
is_iconic() { [[ "$(wm_state "$window")" == Iconic ]]; }
tray_click() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
}
xdotool windowminimize "$window"
wait_for 3 is_iconic || fail "the window manager did not minimise the window"
tray_click
wait_for 3 is_normal || fail "the tray click left the window $(wm_state "$window")"
xdotool windowminimize "$window"
wait_for 3 is_iconic || fail "the window manager did not minimise the window again"
tray_menu_click "Show Window"
wait_for 3 is_normal || fail "Show Window left the window $(wm_state "$window")"

# The maximise request of a title-bar button or a key binding leaves the read-out its size.
wait_for 5 in_corner || fail "the window came back at $(frame_geometry "$window")"
place=$(frame_geometry "$window")
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
sleep 1
not_maximised() {
    ! has_state "$window" _NET_WM_STATE_MAXIMIZED_VERT && [[ "$(frame_geometry "$window")" == "$place" ]]
}
wait_for 5 not_maximised ||
    fail "maximised: $(frame_geometry "$window") instead of $place, $(net_wm_state "$window")"
echo "PASS"
