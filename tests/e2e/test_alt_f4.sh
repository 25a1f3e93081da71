# Alt+F4 on the time-left window ends the program without a balloon or a log line.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
wait_for 5 log_has_lines "$folder/Tessaro.log" 1 || fail "no start line"
sleep 1
xdotool windowfocus --sync "$(wait_for_window Tessaro)"
xdotool key alt+F4
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "Alt+F4 did not end the program"
[[ $(line_count "$folder/Tessaro.log") -eq 1 ]] || fail "Alt+F4 logged: $(cat "$folder/Tessaro.log")"
echo "PASS"
