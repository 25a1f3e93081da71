# A desktop with a tray (openbox and tint2), and the program starts while the user types in a
# terminal: the time-left window comes up without the keyboard, and comes back without it through
# the tray icon's click, the tray menu's Show Window and the show command. Settings..., which the
# user opens on purpose, does take the keyboard.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/typing_focus.sh"

start_desktop openbox
start_tray_host
EXE=$(install_copy)
start_user_terminal
start_program_while_typing
wait_for 10 tray_registered || fail "the tray icon never registered"

tray_click() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
}
tray_click
wait_for 5 is_hidden "$WINDOW" || fail "the tray click did not hide the window"
tray_click
wait_for 5 has_time_left_window || fail "the second tray click did not bring the window back"
WINDOW=$(time_left_window)
wait_for 5 is_normal "$WINDOW" || fail "the tray click left the window $(wm_state "$WINDOW")"
expect_typing_reaches_terminal "the tray click" "after the tray click "

xdotool windowminimize "$WINDOW"
wait_for 5 is_iconic "$WINDOW" || fail "the window manager did not minimise the window"
tray_menu_click "Show Window"
wait_for 5 is_normal "$WINDOW" || fail "Show Window left the window $(wm_state "$WINDOW")"
expect_typing_reaches_terminal "Show Window" "after show window "

expect_show_command_leaves_focus

settings_window() {
    xdotool search --all --onlyvisible --pid "$LAST_PID" --name '^Settings$' 2>/dev/null | head -n1
}
settings_active() { [[ -n "$(settings_window)" ]] && is_active "$(settings_window)"; }
tray_menu_click "Settings..."
wait_for 10 settings_active || fail "the settings dialog did not take the keyboard: $(focus_report)"
echo "PASS"
