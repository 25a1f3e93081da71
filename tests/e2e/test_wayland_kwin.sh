# Under KWin (virtual output, XWayland): activity comes from ext-idle-notify-v1; keys typed
# through KWin's fake-input protocol keep the work period counting, and a minute without input
# starts it again.
source "$(dirname "$0")/lib.sh"
skip_without kwin_wayland Xwayland
start_kwin
start_in_session ext-idle-notify-v1
wait_for_window Tessaro >/dev/null

# 30 is the A key's evdev code.
counts_while_typing 20 "$TESSARO_TEST_TOOLS/wayland_tool" kwin-key 30
restarts_when_idle
is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
