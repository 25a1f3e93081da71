# A GNOME Wayland session: activity comes from the compositor's idle monitor on the session bus
# (a stand-in here, whose input the test makes), not from the X server, which sees none of it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_session.sh"

start_weston
"$TESSARO_TEST_TOOLS/fake_idle_monitor" >"$SCRATCH/monitor.out" 2>&1 &
PIDS+=($!)
wait_for 10 grep -q ready "$SCRATCH/monitor.out" || fail "the stand-in monitor did not start"
monitor() {
    dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor /Control \
        "example.quelima.IdleMonitorControl.$1" "${@:2}" >/dev/null
}
start_tray_with_balloons

EXE=$(install_copy)
printf '[Settings]\nMinutes=5\nIdleMinutes=1\nShowIdleTime=ON\n' >"$(dirname "$EXE")/settings.ini"
start_tessaro "$EXE"
wait_for 30 status_ok || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"

# No input yet: the work time waits at the full period.
sleep 3
(($(status_field remaining_work_seconds) == 300)) || fail "counting without input: $("$EXE" status)"

# The user types (input the X server never sees): the countdown runs, the idle time stays low.
monitor SetBusy boolean:true
counting() { (($(status_field remaining_work_seconds) <= 296)); }
wait_for 20 counting || fail "typing did not start the countdown: $("$EXE" status)"
(($(status_field idle_seconds) <= 1)) || fail "idle while typing: $("$EXE" status)"

# The user stops: the idle time climbs; one key press brings it back down.
monitor SetBusy boolean:false
idle_for() { (($(status_field idle_seconds) >= $1)); }
wait_for 20 idle_for 5 || fail "the idle time did not climb: $("$EXE" status)"
# Without the press the idle time could only grow, so any smaller figure shows it was seen.
idle_before=$(status_field idle_seconds)
monitor Input
back_at_work() { (($(status_field idle_seconds) < idle_before)); }
wait_for 10 back_at_work || fail "a key press was not seen: $("$EXE" status)"

# A minute without input restarts the work period.
restarted() { (($(status_field remaining_work_seconds) == 300)) && idle_for 60; }
wait_for 90 restarted || fail "IdleMinutes of stillness did not restart the countdown: $("$EXE" status)"

(($(unseen_input_balloons) == 0)) || fail "told that input is unseen, though the monitor shows it"
is_running "$LAST_PID" || fail "the program ended"
echo "PASS"
