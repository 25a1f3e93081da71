# The full-screen hold signal on X11 under a real window manager (openbox): an xterm made full
# screen while it has the focus holds a break; the same xterm back at its size, or another window
# with the focus while the first stays full screen, does not.
source "$(dirname "$0")/lib.sh"
start_desktop openbox-notray

held_by() { "$TESSARO_TEST_TOOLS/hold_probe_read" full-screen | sed -n 's/^held_by \([^ ]*\) .*/\1/p'; }
# expect_held_by REASONS WHAT: the reading, retried while the window manager catches up.
held_by_is() { [[ "$(held_by)" == "$1" ]]; }
expect_held_by() {
    wait_for 5 held_by_is "$1" || fail "$2: held by '$(held_by)', expected '$1'"
}
# start_terminal TITLE: an xterm with the focus; sets $window to its id.
start_terminal() {
    xterm -title "$1" -e sleep 600 >>"$SCRATCH/xterm.out" 2>&1 &
    PIDS+=($!)
    wait_for 10 bash -c "wmctrl -l | grep -q ' $1\$'" || fail "$1 did not open"
    wmctrl -a "$1"
    window=$(decimal_id "$(wmctrl -l | awk -v t="$1" '$NF == t { print $1 }')")
    wait_for 5 is_active "$window" || fail "$1 did not take the focus"
}

[[ "$("$TESSARO_TEST_TOOLS/hold_probe_read" full-screen | head -n1)" == "can full-screen yes" ]] ||
    fail "full screen cannot be read on X11"
start_terminal hold-first
first=$window
expect_held_by - "a window at its own size"

wmctrl -r hold-first -b add,fullscreen
wait_for 5 has_state "$first" _NET_WM_STATE_FULLSCREEN || fail "openbox did not make it full screen"
expect_held_by full-screen "the full-screen window with the focus"

start_terminal hold-second
has_state "$first" _NET_WM_STATE_FULLSCREEN || fail "the first window left full screen"
expect_held_by - "another window with the focus"

wmctrl -a hold-first
wait_for 5 is_active "$first" || fail "the first window did not take the focus back"
expect_held_by full-screen "the full-screen window with the focus again"

wmctrl -r hold-first -b remove,fullscreen
wait_for 5 bash -c "! xprop -id $first _NET_WM_STATE | grep -q FULLSCREEN" ||
    fail "openbox kept it full screen"
expect_held_by - "the window back at its size"
echo "PASS"
