# A Wayland session whose compositor offers no way to see the user's input: the user is told
# once, and the work time counts down as if they were always working, so breaks still come.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_session.sh"

start_weston
start_tray_with_balloons

EXE=$(install_copy)
printf '[Settings]\nMinutes=5\nIdleMinutes=1\nShowIdleTime=ON\n' >"$(dirname "$EXE")/settings.ini"
start_tessaro "$EXE"
wait_for 30 status_ok || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"

told() { (($(unseen_input_balloons) >= 1)); }
wait_for 20 told || fail "the user was not told: $(cat "$SCRATCH/balloons.out")"
grep -q '^notify QUELIMA - Tessaro|This desktop does not let the program see' "$SCRATCH/balloons.out" ||
    fail "the balloon is not the expected one: $(cat "$SCRATCH/balloons.out")"

# Without a single input the countdown runs, and past IdleMinutes it is not restarted.
started=$SECONDS
counting() { (($(status_field remaining_work_seconds) <= 296)); }
wait_for 20 counting || fail "the countdown did not run: $("$EXE" status)"
while ((SECONDS - started < 70)); do
    (($(status_field idle_seconds) <= 1)) || fail "the idle time climbed: $("$EXE" status)"
    sleep 5
done
(($(status_field remaining_work_seconds) <= 300 - 60)) ||
    fail "the countdown was restarted: $("$EXE" status)"

(($(unseen_input_balloons) == 1)) || fail "told more than once: $(cat "$SCRATCH/balloons.out")"
is_running "$LAST_PID" || fail "the program ended"
echo "PASS"
