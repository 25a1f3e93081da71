# Moving the mouse while another program holds the pointer is work, and the Idle Time read-out
# stays at zero or one: during a drag in another program's window (the grab a pressed button
# starts) and under a pointer grab such as a game's. A real window manager takes part, as its
# own button grabs do on a desktop.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/grab_session.sh"

start_desktop openbox
start_counting_copy

# A drag: the button goes down in the other program's window and the mouse moves with it held.
start_grabber
xdotool mousemove --window "$GRAB_WINDOW" 150 150
xdotool mousedown 1
trap 'xdotool mouseup 1 2>/dev/null || true; e2e_cleanup' EXIT
wait_for 10 grep -q '^press 1' "$GRAB_OUT" || fail "the button press did not reach the other program"
# Steadily one way: the tick compares where the pointer is with where it was a second ago.
keep_doing xdotool mousemove_relative -- 2 0
# The first movements end the idle time the start-up left.
sleep 3
sample_for 20
stop_doing
xdotool mouseup 1
# One tick may miss the movement on a loaded machine; missed motion let it climb to nine.
check_samples 2 "dragging in another program's window"
stop_grabber

start_grabber --pointer
keep_doing xdotool mousemove_relative -- -2 0
sleep 3
sample_for 20
stop_doing
check_samples 2 "moving the mouse under another program's pointer grab"
