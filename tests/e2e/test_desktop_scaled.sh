# The time-left window on a scaled desktop (Xft.dpi 96, 144 and 192: scale 1, 1.5 and 2) under
# openbox and tint2, whose frame and work area are in device pixels while the program places in
# scaled ones: at first start the whole frame sits in the work area's bottom-right corner, above
# the panel; a restart puts it back at the same place and size; dragged towards the panel with
# ScreenSnap on, it snaps to the work area's bottom and right edges, not under the panel. At a
# scale of 1.5 or 2 a window can end only on whole scaled pixels, so it may stop less than one
# of them short of the edge; never beyond it.
source "$(dirname "$0")/lib.sh"

desktop=${SCALED_DESKTOP:-openbox}
start_desktop "$desktop"
[[ "$desktop" == openbox ]] && start_tray_host
read -r ax ay aw ah < <(work_area)

for dpi in ${SCALED_DPIS:-96 144 192}; do
    echo "Xft.dpi: $dpi" | xrdb -merge
    exe=$(install_copy "app$dpi")
    folder=$(dirname "$exe")
    start_tessaro "$exe"
    window=$(wait_for_window Tessaro)
    wait_for 5 has_frame_extents "$window" || fail "scale $dpi/96: the window got no frame"

    # Short of the work area's right and bottom edges by less than one scaled pixel.
    against_corner() {
        local fx fy fw fh right bottom
        read -r fx fy fw fh < <(frame_geometry "$window")
        right=$((ax + aw - fx - fw))
        bottom=$((ay + ah - fy - fh))
        ((right >= 0 && bottom >= 0 && right * 96 < dpi && bottom * 96 < dpi))
    }
    wait_for 5 against_corner || fail "scale $dpi/96: the frame is at $(frame_geometry "$window")" \
        "at first start, the work area is $ax $ay $aw $ah"
    wait_for 5 grep -q '^Height=' "$folder/settings.ini" ||
        fail "scale $dpi/96: nothing written: $(cat "$folder/settings.ini")"
    sleep 0.5
    first=$(frame_geometry "$window")
    saved=$(cat "$folder/settings.ini")

    kill "$LAST_PID"
    wait_for 5 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the program did not end"
    start_tessaro "$exe"
    window=$(wait_for_window Tessaro)
    wait_for 5 has_frame_extents "$window" || fail "scale $dpi/96: the restarted window got no frame"
    same_place() { [[ "$(frame_geometry "$window")" == "$first" ]]; }
    wait_for 5 same_place ||
        fail "scale $dpi/96: restarted at $(frame_geometry "$window"), before at $first"
    [[ "$(cat "$folder/settings.ini")" == "$saved" ]] ||
        fail "scale $dpi/96: the restart changed the settings from '$saved' to '$(cat "$folder/settings.ini")'"

    # Snapping: from the middle of the screen, dragged towards the bottom-right corner in steps
    # smaller than the snapping distance, well past the panel.
    kill "$LAST_PID"
    wait_for 5 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the program did not end"
    printf '[Settings]\nScreenSnap=ON\nLeft=%d\nTop=%d\n' $((aw * 96 / dpi / 2)) $((ah * 96 / dpi / 2)) \
        >"$folder/settings.ini"
    start_tessaro "$exe"
    window=$(wait_for_window Tessaro)
    wait_for 5 has_frame_extents "$window" || fail "scale $dpi/96: the window got no frame"
    sleep 0.5
    read -r x y w h < <(window_geometry "$window")
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) mousedown 1
    # Unhurried, so that no step is merged with the next into a jump over the snapping distance.
    for _ in $(seq 150); do xdotool mousemove_relative -- 6 6; sleep 0.02; done
    sleep 0.5
    xdotool mouseup 1
    wait_for 3 against_corner || fail "scale $dpi/96: dragged, the window snapped to" \
        "$(frame_geometry "$window"), the work area is $ax $ay $aw $ah"
    kill "$LAST_PID"
    wait_for 5 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the program did not end"
done
echo "PASS"
