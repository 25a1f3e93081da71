# Exit while the feedback window waits for a server that trickles its reply (never quiet long
# enough for the reply time-out): the program and its helper end within a second, and the log
# ends with the exit line.
source "$(dirname "$0")/lib.sh"

python3 "$(dirname "$0")/../online/form_server.py" serve "$SCRATCH/server.log" trickle \
    >"$SCRATCH/server.port" &
PIDS+=($!)
wait_for 10 test -s "$SCRATCH/server.port" || fail "the stand-in server did not start"
# The program's build-time host need not resolve: every post goes through the stand-in.
export http_proxy="http://127.0.0.1:$(head -n1 "$SCRATCH/server.port")"
export https_proxy=$http_proxy
unset HTTP_PROXY HTTPS_PROXY ALL_PROXY all_proxy no_proxy NO_PROXY

exe=$(install_copy)
folder=$(dirname "$exe")
start_tray_host
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
wait_for 10 tray_registered || fail "the tray icon never registered"

tray_menu_click "Send Feedback..."
window=$(wait_for_window "Tessaro feedback")
xdotool windowfocus --sync "$window"
xdotool type --delay 20 "Hello"
read -r x y w h < <(window_geometry "$window")
xdotool mousemove --sync $((x + w - 95)) $((y + h - 25)) click 1

posted() { grep -q '"path": "[^"]*feedback.php"' "$SCRATCH/server.log" 2>/dev/null; }
wait_for 20 posted || fail "the feedback never reached the server: $(cat "$SCRATCH/server.log")"
# The helper making the post: a child of the program running the helper program.
helpers=()
for child in $(cat /proc/"$LAST_PID"/task/*/children 2>/dev/null); do
    [[ "$(readlink /proc/"$child"/exe)" == "$folder/tessaro-helper" ]] && helpers+=("$child")
done
((${#helpers[@]} == 1)) || fail "not one helper making the post: ${helpers[*]}"

tray_menu_click "Exit"
start=$(date +%s%N)
while is_running "$LAST_PID"; do
    (($(date +%s%N) - start < 3000000000)) || fail "the program still runs 3 s after Exit"
    sleep 0.02
done
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
((elapsed_ms <= 1000)) || fail "the program took $elapsed_ms ms to end after Exit"
sleep 0.2
! is_running "${helpers[0]}" || fail "the helper outlived the program"
last=$(tr -d '\r' <"$folder/Tessaro.log" | tail -n1)
[[ "$last" == *"> Software terminated by user." ]] || fail "last log line: $last"
echo "PASS ($elapsed_ms ms)"
