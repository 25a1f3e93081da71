# The Wayland idle probe's answers second by second, on sway's org_kde_kwin_idle: no activity
# claimed before the compositor could say whether the user is there, none while nobody types,
# and activity at the next question after a key.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype setpriv
start_sway no-xwayland

out="$SCRATCH/answers"
"$TESSARO_TEST_TOOLS/idle_probe_watch" kde 6 >"$out" 2>&1 &
watcher=$!
PIDS+=($watcher)
past_two_seconds() { awk '$1 ~ /^[0-9]+$/ && $1 >= 2000 { found = 1 } END { exit !found }' "$out"; }
wait_for 20 past_two_seconds || fail "the probe gave no answers: $(cat "$out")"
typed_after=$(grep -c '' "$out")
wtype a
wait "$watcher" || fail "the watcher failed: $(cat "$out")"

[[ "$(head -n1 "$out")" == "listening 1" ]] || fail "the probe is not listening: $(cat "$out")"
# Answers before the key: none within the first second, none once the compositor said idle.
head -n "$typed_after" "$out" | awk '$1 ~ /^[0-9]+$/ && $2 == 1 { exit 1 }' ||
    fail "activity claimed while nobody typed: $(cat "$out")"
tail -n +"$((typed_after + 1))" "$out" | grep -q ' 1$' ||
    fail "the key was not seen: $(cat "$out")"
echo "PASS"
