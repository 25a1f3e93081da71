# logind's PrepareForSleep(true) then (false) on the system bus adds the two power lines.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")

mkfifo "$SCRATCH/logind.in"
"$TESSARO_TEST_TOOLS/fake_logind" <"$SCRATCH/logind.in" >"$SCRATCH/logind.out" 2>&1 &
PIDS+=($!)
exec 5>"$SCRATCH/logind.in"
wait_for 10 grep -q ready "$SCRATCH/logind.out" || fail "fake logind did not start"

start_tessaro "$exe"
wait_for 10 log_has_lines "$folder/Tessaro.log" 1 || fail "no start line"
sleep 1

echo sleep >&5
wait_for 10 log_has_lines "$folder/Tessaro.log" 2 || fail "no sleep line"
echo wake >&5
wait_for 10 log_has_lines "$folder/Tessaro.log" 3 || fail "no wake line"
exec 5>&-

messages=$(tr -d '\r' <"$folder/Tessaro.log" | sed 's/^[^>]*> //')
expected=$'Software started.\nComputer is getting sleep.\nComputer woke from sleep.'
[[ "$messages" == "$expected" ]] || fail "log messages were: $messages"
is_running "$LAST_PID" || fail "the program ended"
echo "PASS"
