# First start in a writable folder: one log line, files next to the program, none per user.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
before=$(ls -A "$folder")

start_tessaro "$exe"
wait_for 10 log_has_lines "$folder/Tessaro.log" 1 || fail "no log line after 10 s"
sleep 2
is_running "$LAST_PID" || fail "the program ended by itself"

[[ $(line_count "$folder/Tessaro.log") -eq 1 ]] || fail "expected exactly one log line: $(cat "$folder/Tessaro.log")"
tr -d '\r' <"$folder/Tessaro.log" | grep -qE '^[^>]+[0-9]> Software started\.$' ||
    fail "unexpected log line: $(cat "$folder/Tessaro.log")"
[[ ! -e "$XDG_CONFIG_HOME/QUELIMA" ]] || fail "a per-user folder was created"
[[ ! -e "$folder/chk.tmp" ]] || fail "the writability probe was left behind"
new_files=$(comm -13 <(echo "$before") <(ls -A "$folder") | tr '\n' ' ')
# The log, and the settings file where the window keeps its place.
[[ "$new_files" == "Tessaro.log settings.ini " ]] || fail "unexpected new files beside the program: $new_files"
echo "PASS"
