# Under xfwm4 and xfce4-panel the program starts while the user types in a terminal: the
# time-left window comes up without the keyboard, and comes back without it through the show
# command.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/typing_focus.sh"

start_desktop xfwm4
EXE=$(install_copy)
start_user_terminal
start_program_while_typing
expect_show_command_leaves_focus
echo "PASS"
