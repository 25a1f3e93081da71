# A copy in a folder whose name is not valid UTF-8 (as an old Latin-1 system or an unpacked
# archive leaves it), started from another folder: settings and log go into its own folder,
# the languages are found there, and the language restart starts that same program again.
# Nothing is written into the current folder, the root folder or the per-user folder.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy $'caf\xe9 \xff\xfe')
folder=$(dirname "$exe")
elsewhere="$SCRATCH/elsewhere"
mkdir -p "$elsewhere"
touch "$SCRATCH/started"
cd "$elsewhere"

start_tray_host
start_tessaro "$exe"
wait_for 10 log_has_lines "$folder/Tessaro.log" 1 || fail "no log in the program's folder"
wait_for_window Tessaro >/dev/null
wait_for 10 tray_registered || fail "the tray icon never registered"
first_item=$(tray_item)

# Choosing German in the language window writes the choice and start.sh, and ends this copy.
tray_menu_click "Language..."
window=$(wait_for_window Language)
xdotool windowfocus --sync "$window"
xdotool type G
sleep 0.3
xdotool key Return
question=$(wait_for_window Confirmation)
xdotool windowfocus --sync "$question"
xdotool key Return
old=$LAST_PID
wait_for 10 bash -c "! kill -0 $old 2>/dev/null" || fail "the program did not end for the restart"
[[ "$(setting_value "$folder/settings.ini" LanguageFile)" == German.lang.txt ]] ||
    fail "LanguageFile is not German.lang.txt in the program's folder"
grep -qF "$folder/tessaro" "$folder/start.sh" || fail "start.sh does not name the program: $(cat "$folder/start.sh")"

restarted() { [[ -n "$(copies_of "$exe")" ]]; }
wait_for 10 restarted || fail "start.sh did not start the program again"
PIDS+=($(copies_of "$exe"))
registered_again() { [[ -n "$(tray_item)" && "$(tray_item)" != "$first_item" ]]; }
wait_for 10 registered_again || fail "the new copy's tray icon never registered"
sleep 1
labels=$(tray_menu_labels)
german_exit=$(sed -n 's/^{Exit}//p' "$folder/Languages/German.lang.txt")
grep -qxF -- "$german_exit" <<<"$labels" || fail "the restarted menu is not German: $labels"
wait_for 10 log_has_lines "$folder/Tessaro.log" 2 || fail "the new copy logged nothing"

[[ -z "$(ls -A "$elsewhere")" ]] || fail "files in the current folder: $(ls -A "$elsewhere")"
[[ ! -e "$XDG_CONFIG_HOME/QUELIMA" ]] || fail "the per-user folder was used"
stray=$(find / -maxdepth 1 -newer "$SCRATCH/started" \( -name settings.ini -o -name Tessaro.log \
    -o -name start.sh -o -name chk.tmp \) 2>/dev/null)
[[ -z "$stray" ]] || fail "files written into the root folder: $stray"
echo "PASS"
