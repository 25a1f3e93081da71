# A key held down in a program that holds the keyboard is work, as it is anywhere else: with the
# pointer still for longer than the idle time, the work period goes on counting down.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/grab_session.sh"

start_counting_copy
start_grabber --keyboard
start_counting

xdotool keydown a
# A key still held when the test ends is let go before the X server goes away.
trap 'xdotool keyup a 2>/dev/null || true; e2e_cleanup' EXIT
sample_for 70
xdotool keyup a
check_samples 2 "holding a key under a keyboard grab"
