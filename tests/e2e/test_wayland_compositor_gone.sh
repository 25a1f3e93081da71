# The compositor that reports activity goes away while the program runs (its windows are on
# another display here, so it outlives the compositor): the program says so once, keeps
# running without spinning on the dead connection, and counts down as if the user were working
# instead of restarting the period unnoticed.
source "$(dirname "$0")/lib.sh"
skip_without sway setpriv
x_display=$DISPLAY
start_sway no-xwayland
# The windows stay on the test's own X server.
export DISPLAY=$x_display

start_in_session org_kde_kwin_idle

# Nobody types: the idle read-out climbs.
idle_climbs() { (($(status_field idle_seconds) >= 4)); }
wait_for 20 idle_climbs || fail "the idle time did not climb without input: $("$exe" status)"

sway_pid=${PIDS[0]}
kill "$sway_pid"
wait "$sway_pid" 2>/dev/null || true
says_so() { grep -q "The Wayland display closed the connection" "$SCRATCH/tessaro.out"; }
wait_for 10 says_so || fail "no word that activity is no longer seen: $(cat "$SCRATCH/tessaro.out")"

# Counted as working from then on: the idle read-out stays down while the period counts.
cpu_seconds() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
ticks=$(getconf CLK_TCK)
cpu_before=$(cpu_seconds)
start=$(status_field remaining_work_seconds)
for _ in $(seq 8); do
    sleep 1
    idle=$(status_field idle_seconds)
    ((idle <= 2)) || fail "idle for $idle s with the compositor gone: $("$exe" status)"
done
remaining=$(status_field remaining_work_seconds)
((remaining <= start - 6)) || fail "the period did not count down: $start -> $remaining"
# A dead socket stays readable; listening to it still would take a whole core.
used=$(($(cpu_seconds) - cpu_before))
((used < 4 * ticks)) || fail "the program used $((used / ticks)) s of CPU in 8 s after the compositor left"
(($(grep -c "The Wayland display closed the connection" "$SCRATCH/tessaro.out") == 1)) ||
    fail "the message came more than once"
is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
