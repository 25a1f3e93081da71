# Shared steps of the tests that type into a terminal while the program starts and its windows
# come and go: every key must reach the terminal, and the terminal must stay the active window.
# Source after lib.sh.

typed_is() { [[ "$(typed_text)" == "$1" ]]; }

# Where the keyboard is, for the failure messages: the manager's active window and the X focus.
focus_report() {
    local active focused
    active=$(active_window)
    focused=$(xdotool getwindowfocus 2>/dev/null || echo none)
    echo "active window $active '$(xdotool getwindowname "$active" 2>/dev/null)'," \
        "X focus $focused '$(xdotool getwindowname "$focused" 2>/dev/null)', terminal $TERMINAL"
}

# Starts the terminal that stands for the user's own window and gives it the keyboard.
TERMINAL=""
EXPECTED_TYPED=""
start_user_terminal() {
    TERMINAL=$(start_typing_target)
    xdotool windowactivate --sync "$TERMINAL" 2>/dev/null || true
    wait_for 10 is_active "$TERMINAL" || fail "the terminal never became active: $(focus_report)"
}

# expect_typing_reaches_terminal WHAT LINE: types LINE, as the user goes on typing after WHAT,
# and waits until all of it has arrived in the terminal.
expect_typing_reaches_terminal() {
    type_text "$2"
    typed_until "$1" "$2"
}

# typed_until WHAT LINE: LINE has been typed (maybe in the background); waits for all of it.
typed_until() {
    EXPECTED_TYPED+="$2"
    wait_for 10 typed_is "$EXPECTED_TYPED" ||
        fail "after $1 the terminal got '$(typed_text)', not '$EXPECTED_TYPED': $(focus_report)"
    is_active "$TERMINAL" || fail "$1 took the focus: $(focus_report)"
}

# The program's windows that are on the screen, whatever their titles.
program_windows() { xdotool search --onlyvisible --pid "$LAST_PID" 2>/dev/null || true; }

# The first of the program's windows on the screen of a type (UTILITY, DIALOG...).
program_window_of_type() {
    local id
    for id in $(program_windows); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1" &&
            echo "$id" && return 0
    done
    return 0
}

# The time-left window: the program's utility window.
time_left_window() { program_window_of_type UTILITY; }
has_time_left_window() { [[ -n "$(time_left_window)" ]]; }
is_normal() { [[ "$(wm_state "$1")" == Normal ]]; }
is_iconic() { [[ "$(wm_state "$1")" == Iconic ]]; }
is_hidden() { ! xdotool search --onlyvisible --pid "$LAST_PID" 2>/dev/null | grep -qx "$1"; }

# Starts the program while the user types, and waits until its window is up and framed.
start_program_while_typing() {
    local line="while the program starts "
    type_text "$line" &
    local typer=$!
    start_tessaro "$EXE"
    wait_for 20 has_time_left_window || fail "no time-left window"
    WINDOW=$(time_left_window)
    wait_for 10 has_frame_extents "$WINDOW" ||
        fail "the window manager put no frame round the window"
    wait "$typer"
    typed_until "the start" "$line"
    expect_typing_reaches_terminal "the time-left window came up" "after the window came up "
}

# Minimises the window as the user would through the window manager, and brings it back with
# the running copy's show command, in the place it had.
expect_show_command_leaves_focus() {
    local place
    place=$(frame_geometry "$WINDOW")
    xdotool windowminimize "$WINDOW"
    wait_for 5 is_iconic "$WINDOW" || fail "the window manager did not minimise the window"
    "$EXE" show >/dev/null || fail "the show command failed"
    wait_for 5 is_normal "$WINDOW" || fail "the show command left the window $(wm_state "$WINDOW")"
    expect_typing_reaches_terminal "the show command" "after the show command "
    [[ "$(frame_geometry "$WINDOW")" == "$place" ]] ||
        fail "the window came back at $(frame_geometry "$WINDOW"), not at $place"
}
