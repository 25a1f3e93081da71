# Two copies run side by side from one folder; both hold the run lock that others can probe.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")

start_tessaro "$exe"
first=$LAST_PID
wait_for 10 log_has_lines "$folder/Tessaro.log" 1 || fail "first copy wrote no log"
start_tessaro "$exe"
second=$LAST_PID
wait_for 10 log_has_lines "$folder/Tessaro.log" 2 || fail "second copy wrote no log"
sleep 2
is_running "$first" || fail "the first copy ended"
is_running "$second" || fail "the second copy ended"
[[ $(tr -d '\r' <"$folder/Tessaro.log" | grep -c '> Software started\.$') -eq 2 ]] ||
    fail "expected two start lines: $(cat "$folder/Tessaro.log")"

lock="$XDG_RUNTIME_DIR/QUELIMA_Tessaro.lock"
[[ -e "$lock" ]] || fail "no run lock at $lock"
if flock --nonblock --exclusive "$lock" true; then fail "the run lock is not held"; fi
kill "$first" "$second"
wait "$first" "$second" 2>/dev/null || true
flock --nonblock --exclusive "$lock" true || fail "the run lock outlived the program"
echo "PASS"
