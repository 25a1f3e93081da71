# The full-screen hold signal under sway (headless, native terminals), read from sway's tree over
# its IPC: the terminal with the focus made full screen holds a break; the focus on another
# workspace, or the terminal back in its place, does not. Elsewhere on Wayland (no SWAYSOCK) full
# screen cannot be read at all.
source "$(dirname "$0")/lib.sh"
skip_without sway setpriv swaymsg weston-terminal
start_sway no-xwayland

read_hold() { "$TESSARO_TEST_TOOLS/hold_probe_read" full-screen; }
held_by() { read_hold | sed -n 's/^held_by \([^ ]*\) .*/\1/p'; }
held_by_is() { [[ "$(held_by)" == "$1" ]]; }
expect_held_by() {
    wait_for 5 held_by_is "$1" || fail "$2: held by '$(held_by)', expected '$1'"
}
window_count() { sway_windows | grep -c '' || true; }
more_windows_than() { (($(window_count) > $1)); }
start_terminal() {
    local before
    before=$(window_count)
    weston-terminal >>"$SCRATCH/terminal.out" 2>&1 &
    PIDS+=($!)
    wait_for 10 more_windows_than "$before" || fail "no new terminal in sway's tree"
}
# A window (not a workspace, which sway always calls full screen) is shown full screen.
full_screen_shown() {
    swaymsg -r -t get_tree | python3 -c '
import json, sys
def full(node):
    return (node.get("type") == "con" and node.get("fullscreen_mode", 0) != 0) or any(
        full(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
sys.exit(0 if full(json.load(sys.stdin)) else 1)'
}

[[ "$(read_hold | head -n1)" == "can full-screen yes" ]] || fail "full screen cannot be read on sway"
[[ "$(SWAYSOCK= read_hold | head -n1)" == "can full-screen no" ]] ||
    fail "full screen counted as readable on a Wayland compositor other than sway"

start_terminal
start_terminal
expect_held_by - "two terminals side by side"

swaymsg fullscreen enable >/dev/null
wait_for 5 full_screen_shown || fail "sway did not make the terminal full screen"
expect_held_by full-screen "the full-screen terminal with the focus"

swaymsg workspace 2 >/dev/null
start_terminal
expect_held_by - "the focus on another workspace"

swaymsg workspace 1 >/dev/null
expect_held_by full-screen "the full-screen terminal with the focus again"

swaymsg fullscreen disable >/dev/null
expect_held_by - "the terminal back in its place"
echo "PASS"
