# Alt+F4 under a window manager, which takes the keys and sends the window a close request:
# with the time-left window focused it still ends the program without a balloon or a log line,
# while the close button only hides the window.
source "$(dirname "$0")/lib.sh"

start_desktop openbox
start_tray_host
exe=$(install_copy)
folder=$(dirname "$exe")
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"
wait_for 5 has_frame_extents "$window" || fail "the window manager put no frame round the window"
wait_for 5 log_has_lines "$folder/Tessaro.log" 1 || fail "no start line"

# The close button hides the window; the program runs on.
read -r fx fy fw _ < <(frame_geometry "$window")
read -r _ _ top _ < <(frame_extents "$window")
xdotool mousemove --sync $((fx + fw - 8)) $((fy + top / 2)) click 1
is_hidden() { [[ "$(wm_state "$window")" != Normal ]]; }
wait_for 3 is_hidden || fail "the close button did not hide the window"
is_running "$LAST_PID" || fail "the close button ended the program"

tray_menu_click "Show Window"
is_shown() { [[ "$(wm_state "$window")" == Normal ]]; }
wait_for 3 is_shown || fail "Show Window did not bring the window back"
# The window comes back without the keyboard; a click gives it the focus.
read -r x y w h < <(window_geometry "$window")
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
wait_for 3 is_active "$window" || fail "a click did not give the window the focus"
xdotool keydown alt key F4
sleep 0.5
xdotool keyup alt
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "Alt+F4 did not end the program"
[[ $(line_count "$folder/Tessaro.log") -eq 1 ]] || fail "Alt+F4 logged: $(cat "$folder/Tessaro.log")"
echo "PASS"
