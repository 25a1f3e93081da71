# A balloon shown right after start, on a panel whose tray the program draws its own balloons
# for (tint2): it points at the bell in the panel, not at the corner of the screen where the
# icon sits until the panel has taken it in. The message that input cannot be seen is such a
# balloon, so the session is a Wayland one without an idle protocol.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_session.sh"

start_desktop openbox
start_weston

EXE=$(install_copy)
start_tessaro "$EXE"
window=$(wait_for_window Tessaro)

balloon_window() {
    xdotool search --onlyvisible --pid "$LAST_PID" 2>/dev/null | grep -vx "$window" | head -n1
}
balloon_shown() { [[ -n "$(balloon_window)" ]]; }
wait_for 20 balloon_shown || fail "no balloon appeared: $(cat "$SCRATCH/tessaro.out")"
read -r x y w h < <(window_geometry "$(balloon_window)")
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
# The panel is at the bottom and the tray at its right end.
((x + w > width / 2 && y + h > height / 2)) ||
    fail "the balloon at ${x},${y} (${w}x${h}) does not point at the tray of a ${width}x${height} screen"
echo "PASS"
