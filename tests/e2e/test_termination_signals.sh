# A logout (SIGHUP) or `kill` (SIGTERM) ends the program the way the menu's Exit does: it
# finishes in order with status 0, gives up its bus name and run lock, and writes no "terminated
# by user" line, which says the user chose Exit from the menu.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
lock="$XDG_RUNTIME_DIR/QUELIMA_Tessaro.lock"

for signal in TERM HUP; do
    start_tessaro "$exe"
    pid=$LAST_PID
    wait_for_window Tessaro >/dev/null
    wait_for 30 copy_answers || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?
    ((status == 0)) || fail "SIG$signal ended the program with status $status, not as Exit does"
    if copy_answers; then fail "a copy still answers after SIG$signal"; fi
    flock --nonblock --exclusive "$lock" true || fail "the run lock outlived SIG$signal"
done
if tr -d '\r' <"$folder/Tessaro.log" | grep -q 'terminated by user'; then
    fail "a signal was logged as the user's Exit: $(cat "$folder/Tessaro.log")"
fi
echo "PASS"
