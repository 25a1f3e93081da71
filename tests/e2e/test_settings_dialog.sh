# Settings... from the tray menu: a work time of 5 saved with the keyboard is in the settings
# file and in the tray hint at once. Reset to Defaults starts the program again with a fresh
# settings file. A screenshot of the dialog goes to $TESSARO_SCREENSHOT_DIR when it is set.
source "$(dirname "$0")/lib.sh"
shots=${TESSARO_SCREENSHOT_DIR:-$SCRATCH}
mkdir -p "$shots"

exe=$(install_copy "my app's \$folder")
folder=$(dirname "$exe")
settings="$folder/settings.ini"
log="$folder/Tessaro.log"
start_tray_host
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
wait_for 10 tray_registered || fail "the tray icon never registered"

tray_menu_click "Settings..."
dialog=$(wait_for_window Settings)
read -r _ _ dw dh < <(window_geometry "$dialog")
# Below its page tabs the dialog is 552x416, as it always was.
((dw == 552 && dh > 416 && dh <= 416 + 40)) || fail "the dialog is ${dw}x${dh}, expected 552 wide and 416 plus the tabs high"
"$TESSARO_TEST_TOOLS/grab_screen" "$shots/settings-dialog.png"

# The work time field has the focus: replace its text and press Enter.
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type 5
xdotool key Return
minutes_saved() { [[ "$(setting_value "$settings" Minutes)" == 5 ]]; }
wait_for 5 minutes_saved ||
    fail "settings.ini has no Minutes=5: $(cat "$settings")"
hint_reads_five() { tray_tooltip | grep -q 'Next Rest: 5:00'; }
wait_for 3 hint_reads_five || fail "the hint did not read 5:00: $(tray_tooltip)"
[[ "$(setting_value "$settings" IdleMinutes)" == 3 ]] || fail "IdleMinutes was not saved"
[[ "$(setting_value "$settings" TrayNotifications)" == ON ]] || fail "TrayNotifications not saved"
xdotool search --onlyvisible --name '^Settings$' >/dev/null 2>&1 && fail "Save left the dialog open"

# Reset to Defaults: confirmed with Enter (Yes), the program ends and a new copy starts.
tray_menu_click "Settings..."
dialog=$(wait_for_window Settings)
read -r dx dy _ dh < <(window_geometry "$dialog")
xdotool mousemove --sync $((dx + 100)) $((dy + dh - 41 + 20))
xdotool click 1
question=$(wait_for_window Confirmation)
xdotool windowfocus --sync "$question"
xdotool key Return
old=$LAST_PID
wait_for 10 bash -c "! kill -0 $old 2>/dev/null" || fail "Reset to Defaults did not end the program"
restarted() { [[ -n "$(copies_of "$exe")" ]]; }
wait_for 10 restarted || fail "no new copy started"
PIDS+=($(copies_of "$exe"))
started_twice() { (($(grep -c 'Software started\.' "$log") == 2)); }
wait_for 10 started_twice || fail "the new copy did not log its start: $(cat "$log")"
wait_for_window Tessaro >/dev/null
[[ -z "$(setting_value "$settings" Minutes)" ]] || fail "the settings file was not fresh: $(cat "$settings")"
echo "PASS"
