# A desktop without a tray (openbox with a panel that has none), and the program starts while
# the user types in a terminal: neither the time-left window nor the notice that there is no
# tray takes the keyboard, and nor does the window when the show command brings it back from the
# taskbar.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/typing_focus.sh"

start_desktop openbox-notray
EXE=$(install_copy)
start_user_terminal
start_program_while_typing

notice_window() { program_window_of_type DIALOG; }
has_notice() { [[ -n "$(notice_window)" ]]; }
wait_for 10 has_notice || fail "nobody told the user that there is no tray"
wait_for 10 has_frame_extents "$(notice_window)" ||
    fail "the window manager put no frame round the notice"
expect_typing_reaches_terminal "the notice came up" "after the notice came up "

expect_show_command_leaves_focus
echo "PASS"
