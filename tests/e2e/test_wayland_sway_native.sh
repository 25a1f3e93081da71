# Under sway without XWayland the windows are native Wayland windows (what the X window manager
# and the active-window probe ask of X has no display to go to): the program starts, shows its
# window, counts down while the user types and answers on the bus.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype setpriv swaymsg
start_sway no-xwayland
# As a Wayland login sets it; Qt then picks its Wayland platform.
export XDG_SESSION_TYPE=wayland

exe=$(install_copy)
folder=$(dirname "$exe")
printf '[Settings]\nMinutes=5\nIdleMinutes=1\n' >"$folder/settings.ini"
QT_LOGGING_RULES="tessaro.input.debug=true" start_tessaro "$exe"

status_ok() { "$exe" status >/dev/null 2>&1; }
wait_for 30 status_ok || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"
grep -q "input back-end: org_kde_kwin_idle" "$SCRATCH/tessaro.out" ||
    fail "the program did not take activity from org_kde_kwin_idle: $(cat "$SCRATCH/tessaro.out")"
native_window() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
sys.exit(0 if any(n.get("name") == "Tessaro" and n.get("shell") == "xdg_shell"
                  for n in nodes(json.load(sys.stdin))) else 1)'
}
wait_for 20 native_window || fail "no native window titled Tessaro: $(swaymsg -t get_tree)"

json_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
typing() { while :; do wtype a || exit 1; sleep 0.3; done; }
typing &
typist=$!
PIDS+=($typist)
start=$(json_field remaining_work_seconds)
for _ in $(seq 10); do
    sleep 1
    is_running "$typist" || fail "typing failed"
    idle=$(json_field idle_seconds)
    ((idle < 5)) || fail "idle for $idle s while typing: $("$exe" status)"
done
kill "$typist"
wait "$typist" 2>/dev/null || true
remaining=$(json_field remaining_work_seconds)
((remaining <= start - 8)) || fail "the period did not count down while typing: $start -> $remaining"

# Bringing the window back asks X for what Wayland does not offer a client; the program keeps
# running.
"$exe" show >/dev/null || fail "show failed"
sleep 2
is_running "$LAST_PID" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
