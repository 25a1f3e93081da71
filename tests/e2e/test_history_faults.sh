# The history file in trouble, with the real program: a pipe where history.sqlite should be, and
# a damaged file. The program starts and counts all the same, says once in the log what is
# wrong, never blocks on the pipe, and moves a damaged file aside, dated and unchanged, before it
# starts a new one with the rows it had to write.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
log="$folder/Tessaro.log"
start_tray_host

# One break opened and postponed: two rows for the history (the period and the break).
break_and_postpone() {
    xdotool mousemove_relative 5 5
    sleep 1.5
    "$exe" break || fail "break was refused"
    wait_for 10 bash -c "'$exe' status --json | grep -q '\"break_open\": *true'" ||
        fail "no alert for the break: $("$exe" status --json)"
    "$exe" postpone || fail "postpone was refused"
}
counting() { "$exe" status --json | grep -q '"class": *"counting"'; }
logged_count() { tr -d '\r' <"$log" | grep -c -F "$1" || true; }

# A pipe: nothing may wait for a reader that never comes.
printf '[Breaks]\nPostpone=ON\n' >"$folder/settings.ini"
mkfifo "$folder/history.sqlite"
start_tessaro "$exe"
wait_for 30 copy_answers || fail "the program did not answer with a pipe for its history"
break_and_postpone
break_and_postpone
wait_for 10 counting || fail "not counting after the breaks: $("$exe" status --json)"
pipe_reported_once() { (($(logged_count "history.sqlite: not a regular file.") == 1)); }
wait_for 10 pipe_reported_once || fail "the pipe was not reported exactly once: $(cat "$log")"
[[ -p "$folder/history.sqlite" ]] || fail "the pipe was replaced"
"$exe" stats >/dev/null 2>"$SCRATCH/err" && fail "stats read a pipe as a history"
grep -q "cannot be read" "$SCRATCH/err" || fail "stats said: $(cat "$SCRATCH/err")"
"$exe" quit
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the program did not end"

# A damaged file: kept aside, byte for byte, with the date in its name.
rm "$folder/history.sqlite"
head -c 8192 /dev/urandom >"$folder/history.sqlite"
cp "$folder/history.sqlite" "$SCRATCH/damaged"
start_tessaro "$exe"
wait_for 30 copy_answers || fail "the program did not answer with a damaged history"
break_and_postpone
moved_aside() { ls "$folder"/history.corrupt-*.sqlite >/dev/null 2>&1; }
wait_for 10 moved_aside || fail "the damaged file was not moved aside: $(ls "$folder")"
moved=$(ls "$folder"/history.corrupt-*.sqlite | head -n1)
[[ "$(basename "$moved")" == history.corrupt-$(date +%Y-%m-%d)T* ]] || fail "moved aside as $moved"
cmp -s "$moved" "$SCRATCH/damaged" || fail "the damaged file changed when it was moved aside"
wait_for 5 bash -c "grep -q 'was damaged: kept as' '$log'" || fail "the move was not logged: $(cat "$log")"
# The helper program writes the rows a moment after the event.
postponed_in_history() {
    "$exe" stats --days 1 --csv >"$SCRATCH/csv" && tail -n1 "$SCRATCH/csv" | grep -q ",1,0,0,0,1,[0-9]*$"
}
wait_for 10 postponed_in_history || fail "the new history lacks the postponed break: $(cat "$SCRATCH/csv")"
counting || fail "not counting after the damaged file: $("$exe" status --json)"
echo "PASS"
