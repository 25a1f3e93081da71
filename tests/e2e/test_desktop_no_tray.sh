# A desktop without any tray (openbox with a panel that has none): the user is told once, the
# time-left window keeps a taskbar entry, and its close button minimises it, so that the
# program stays within reach; once a tray appears the window leaves the taskbar.
source "$(dirname "$0")/lib.sh"

start_desktop openbox-notray
exe=$(install_copy)
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null

# The time-left window is the utility window; the notice is a dialog.
window_of_type() {
    local id
    for id in $(xdotool search --onlyvisible --name "Tessaro\$" 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$1" && echo "$id"
    done
    return 0
}
notice_shown() { [[ -n "$(window_of_type DIALOG)" ]]; }
wait_for 5 notice_shown || fail "nobody told the user that there is no tray"
window=$(window_of_type UTILITY | head -n1)
[[ -n "$window" ]] || fail "no time-left window"
wait_for 5 has_frame_extents "$window" || fail "the window manager put no frame round the window"
# The entry comes a moment after the window: the window manager carries out the change of state
# the program asks for once it knows there is no tray.
keeps_taskbar_entry() { ! has_state "$window" _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 5 keeps_taskbar_entry ||
    fail "without a tray the window must keep its taskbar entry: $(net_wm_state "$window")"

# The close button at the right end of the title bar.
read -r fx fy fw _ < <(frame_geometry "$window")
read -r _ _ top _ < <(frame_extents "$window")
xdotool mousemove --sync $((fx + fw - 8)) $((fy + top / 2)) click 1
is_iconic() { [[ "$(wm_state "$window")" == Iconic ]]; }
wait_for 3 is_iconic || fail "the close button left the window $(wm_state "$window")"
xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$window")" ||
    fail "the closed window left the taskbar"
# The window list holds every managed window; the taskbar and Alt+Tab leave out the ones that
# skip it, also after the manager's next change of the window's state.
sleep 1
keeps_taskbar_entry || fail "the closed window skips the taskbar: $(net_wm_state "$window")"
is_running "$LAST_PID" || fail "the program ended"

# A panel with a tray that comes later (an XEmbed tray: the program chose its kind of tray at
# start), and the window leaves the taskbar again.
tint2 -c /etc/xdg/tint2/tint2rc >"$SCRATCH/panel2.out" 2>&1 &
PIDS+=($!)
skips_taskbar() { has_state "$window" _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 15 skips_taskbar || fail "with a tray the window stays in the taskbar: $(net_wm_state "$window")"
echo "PASS"
