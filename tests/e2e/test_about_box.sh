# About from the tray menu: the box shows with its rain, Escape closes it, and the program
# goes on. A screenshot goes to $TESSARO_SCREENSHOT_DIR when it is set.
source "$(dirname "$0")/lib.sh"
shots=${TESSARO_SCREENSHOT_DIR:-$SCRATCH}
mkdir -p "$shots"

exe=$(install_copy)
start_tray_host
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
wait_for 10 tray_registered || fail "the tray icon never registered"

tray_menu_click "About"
box=$(wait_for_window "About Tessaro")
read -r _ _ bw bh < <(window_geometry "$box")
[[ "$bw $bh" == "446 374" ]] || fail "the about box is ${bw}x${bh}, expected 446x374"
sleep 1.5
"$TESSARO_TEST_TOOLS/grab_screen" "$shots/about-box.png"

xdotool windowfocus --sync "$box"
xdotool key Escape
box_closed() { ! xdotool search --onlyvisible --name '^About Tessaro$' >/dev/null 2>&1; }
wait_for 5 box_closed || fail "Escape did not close the about box"
sleep 1
is_running "$LAST_PID" || fail "closing the about box ended the program"
echo "PASS"
