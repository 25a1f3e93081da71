# Pipes named settings.ini and Tessaro.log neither hold up the start nor get replaced: both
# count as files that cannot be read.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
mkfifo "$folder/settings.ini" "$folder/Tessaro.log"

start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
is_running "$LAST_PID" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
[[ -p "$folder/settings.ini" ]] || fail "the pipe named settings.ini was replaced"
[[ -p "$folder/Tessaro.log" ]] || fail "the pipe named Tessaro.log was replaced"
grep -q 'Cannot read the event log' "$SCRATCH/tessaro.out" || fail "the unreadable log was not reported"
echo "PASS"
