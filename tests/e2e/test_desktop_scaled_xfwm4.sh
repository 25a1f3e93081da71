# The time-left window's corner, restart and snapping at scale 2 under xfwm4 and xfce4-panel,
# whose frame is wider than openbox's on every side.
SCALED_DESKTOP=xfwm4
SCALED_DPIS=192
source "$(dirname "$0")/test_desktop_scaled.sh"
