# Two monitors side by side under a window manager: the break alert opens centred on the
# monitor that holds the pointer, not on the primary one, and Ignore sends it to that
# monitor's top-right corner; the time-left window snaps to the second monitor's work area, not
# to its full edge under the panel. Windows opened from the tray open on the pointer's monitor,
# and while the alert is open they come above it.
source "$(dirname "$0")/lib.sh"

xrandr --setmonitor left 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor right 1920/508x1080/286+1920+0 none >/dev/null
[[ $(xrandr --listmonitors | grep -c '^ [0-9]') -eq 2 ]] || fail "no two monitors: $(xrandr --listmonitors)"
start_desktop openbox
start_tray_host
exe=$(install_copy)
printf '[Settings]\nScreenSnap=ON\nLeft=2500\nTop=500\n' >"$(dirname "$exe")/settings.ini"
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"

# Snapping on the right-hand monitor: dragged down in small steps towards the panel.
read -r x y w h < <(window_geometry "$window")
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) mousedown 1
# Unhurried, so that no step is merged with the next into a jump over the snapping distance.
for _ in $(seq 100); do xdotool mousemove_relative -- 0 5; sleep 0.02; done
sleep 0.5
xdotool mouseup 1
read -r _ area_top _ area_height < <(work_area)
area_bottom=$((area_top + area_height))
read -r fx fy fw fh < <(frame_geometry "$window")
((fx > 1920 && fy + fh == area_bottom)) ||
    fail "the window snapped to $fx,$fy ${fw}x${fh}, not to the work area's bottom at $area_bottom"

alert_window() {
    xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1
}
alert_shown() { [[ -n "$(alert_window)" ]]; }

# The user works on the right-hand monitor.
xdotool mousemove --sync 2900 500
xdotool mousemove_relative 5 5
tray_menu_click "Test Alert"
wait_for 3 alert_shown || fail "no alert"
alert=$(alert_window)
wait_for 3 has_frame_extents "$alert" || fail "the alert has no frame"
sleep 0.5
read -r fx fy fw fh < <(frame_geometry "$alert")
centre_x=$((fx + fw / 2))
centre_y=$((fy + fh / 2))
((centre_x > 2880 - 30 && centre_x < 2880 + 30 && centre_y > 540 - 30 && centre_y < 540 + 30)) ||
    fail "the alert's frame is at $fx,$fy ${fw}x${fh}, not centred on the right-hand monitor"

# Ignore: left of "Start Working" in the bar along the bottom.
read -r ax ay aw ah < <(window_geometry "$alert")
xdotool mousemove --sync $((ax + aw - 3 - 131 - 3 - 53)) $((ay + ah - 38 + 3 + 16)) click 1
in_right_corner() {
    local x y w h
    read -r x y w h < <(frame_geometry "$alert")
    ((x + w == 3840 && y == 0))
}
wait_for 3 in_right_corner || fail "after Ignore the alert's frame is at $(frame_geometry "$alert")"

centred_on_right_monitor() {
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    ((x > 1920 && x + w / 2 > 2880 - 40 && x + w / 2 < 2880 + 40))
}
stacked_above() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
    local id position=0 upper=-1 lower=-1
    for id in $stacking; do
        id=$(decimal_id "$id")
        [[ "$id" == "$1" ]] && upper=$position
        [[ "$id" == "$2" ]] && lower=$position
        position=$((position + 1))
    done
    ((upper > lower && lower >= 0))
}
xdotool mousemove --sync 2900 500
for item in "About" "Settings..."; do
    tray_menu_click "$item"
    opened=$(wait_for_window "$([[ $item == About ]] && echo 'About Tessaro' || echo Settings)")
    wait_for 3 has_frame_extents "$opened" || fail "$item got no frame"
    wait_for 3 centred_on_right_monitor "$opened" ||
        fail "$item opened at $(frame_geometry "$opened"), not on the pointer's monitor"
    wait_for 3 stacked_above "$opened" "$alert" || fail "$item is stacked under the open alert"
    wmctrl -i -c "$opened"
    closed() { ! xwininfo -id "$opened" 2>/dev/null | grep -q IsViewable; }
    wait_for 5 closed || fail "$item did not close while the alert is open"
done

echo "PASS"
