# A panel that starts after the program, as at a login on a busy machine, takes its strip off the
# work area after the time-left window has gone to the corner: the window follows into the new
# corner with its whole frame, and that place is written. Once the user has moved the window, a
# panel that comes or goes leaves it where they put it.
source "$(dirname "$0")/lib.sh"

openbox --sm-disable >"$SCRATCH/wm.out" 2>&1 &
PIDS+=($!)
wait_for 10 wm_running || fail "openbox did not start: $(cat "$SCRATCH/wm.out")"
start_tray_host
exe=$(install_copy)
folder=$(dirname "$exe")
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 5 has_frame_extents "$window" || fail "the window manager put no frame round the window"

in_corner() {
    local ax ay aw ah fx fy fw fh
    read -r ax ay aw ah < <(work_area)
    read -r fx fy fw fh < <(frame_geometry "$window")
    ((fx + fw == ax + aw && fy + fh == ay + ah))
}
where() { echo "the frame is at $(frame_geometry "$window"), the work area is $(work_area)"; }

wait_for 5 in_corner || fail "before the panel: $(where)"
tint2 >"$SCRATCH/panel.out" 2>&1 &
panel=$!
PIDS+=("$panel")
wait_for 20 panel_strut_taken || fail "the panel did not start: $(cat "$SCRATCH/panel.out")"
wait_for 5 in_corner || fail "after the panel came: $(where)"
read -r fx fy _ _ < <(frame_geometry "$window")
wait_for 5 grep -q "^Top=$fy" "$folder/settings.ini" ||
    fail "the new corner was not written: $(cat "$folder/settings.ini")"

# A move right after the window was placed could be the window manager's late report of an
# earlier place; a move this long after is the user's.
sleep 2.5
xdotool windowmove "$window" 600 400
moved_away() { ! in_corner; }
wait_for 5 moved_away || fail "the window did not leave the corner: $(where)"
sleep 0.5
moved_to=$(frame_geometry "$window")
kill "$panel"
wait_for 10 eval '! panel_strut_taken' || fail "the panel's strip stayed in the work area"
sleep 1
[[ "$(frame_geometry "$window")" == "$moved_to" ]] ||
    fail "the window moved from $moved_to to $(frame_geometry "$window") after the user had moved it"
echo "PASS"
