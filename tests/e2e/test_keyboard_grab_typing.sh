# Typing into a program that holds the keyboard (a VM viewer, a remote desktop, a game) is work:
# with the pointer still for longer than the idle time, the keys alone keep the idle time near
# zero and the work period counting down.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/grab_session.sh"

start_counting_copy
start_grabber --keyboard
start_counting

# xdotool types through XTEST, which the grab takes like a real keyboard's keys.
keep_doing xdotool key a
# Longer than the idle minute, counted from the last movement of the pointer.
sample_for 70
stop_doing
check_samples 2 "typing under a keyboard grab"
