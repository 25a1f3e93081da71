# Under sway with XWayland: the windows come through XWayland, activity comes from the
# compositor's org_kde_kwin_idle; typing (wtype) keeps the work period counting and a minute
# without input starts it again.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype Xwayland setpriv swaymsg
start_sway xwayland
start_in_session org_kde_kwin_idle

# The window is an X window, managed by sway as one.
xwayland_window() { swaymsg -t get_tree | grep -q '"shell": "xwayland"'; }
wait_for 20 xwayland_window || fail "no XWayland window in sway's tree: $(swaymsg -t get_tree)"
wait_for_window Tessaro >/dev/null

# Before any input the period waits, as on X11: the compositor's silence in the first second
# after the program asked is no sign that someone is there.
sleep 4
(($(status_field remaining_work_seconds) >= 299)) ||
    fail "the period started before any input: $("$exe" status)"

counts_while_typing 20 wtype a
restarts_when_idle
is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
