# Language... from the tray menu: choosing German and confirming ends the program, and the
# start.sh it leaves in its folder starts it again a second later, in German. The copy lives
# in a folder whose name the restart script must quote. Screenshots of the window and its
# open list go to $TESSARO_SCREENSHOT_DIR when it is set.
source "$(dirname "$0")/lib.sh"
shots=${TESSARO_SCREENSHOT_DIR:-$SCRATCH}
mkdir -p "$shots"

exe=$(install_copy "it's a \$HOME \`folder\`")
folder=$(dirname "$exe")
start_tray_host
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
wait_for 10 tray_registered || fail "the tray icon never registered"
first_item=$(tray_item)

tray_menu_click "Language..."
window=$(wait_for_window Language)
read -r _ _ ww wh < <(window_geometry "$window")
[[ "$ww $wh" == "622 227" ]] || fail "the language window is ${ww}x${wh}, expected 622x227"
xdotool windowfocus --sync "$window"
xdotool key alt+Down
sleep 0.5
"$TESSARO_TEST_TOOLS/grab_screen" "$shots/language-window-list.png"
xdotool key Escape
sleep 0.3
xdotool search --onlyvisible --name '^Language$' >/dev/null || fail "Escape in the open list closed the window"

# The list has the focus: G picks German; Enter presses OK and then answers Yes.
xdotool type G
sleep 0.3
"$TESSARO_TEST_TOOLS/grab_screen" "$shots/language-window.png"
xdotool key Return
question=$(wait_for_window Confirmation)
xdotool windowfocus --sync "$question"
xdotool key Return
old=$LAST_PID
wait_for 10 bash -c "! kill -0 $old 2>/dev/null" || fail "the program did not end for the restart"
[[ "$(setting_value "$folder/settings.ini" LanguageFile)" == German.lang.txt ]] ||
    fail "LanguageFile is not German.lang.txt: $(cat "$folder/settings.ini")"
[[ -f "$folder/start.sh" ]] || fail "no start.sh in the data folder"

restarted() { [[ -n "$(copies_of "$exe")" ]]; }
wait_for 10 restarted || fail "start.sh did not start the program again"
PIDS+=($(copies_of "$exe"))
registered_again() { [[ -n "$(tray_item)" && "$(tray_item)" != "$first_item" ]]; }
wait_for 10 registered_again || fail "the new copy's tray icon never registered"
sleep 1
labels=$(tray_menu_labels)
german_exit=$(sed -n 's/^{Exit}//p' "$folder/Languages/German.lang.txt")
grep -qxF -- "$german_exit" <<<"$labels" || fail "the restarted menu is not German: $labels"
echo "PASS"
