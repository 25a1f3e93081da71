# Stay on Top under xfwm4 and its panel: with another window over the time-left window, the
# keep-on-top timer lifts the time-left window above it but never takes the keyboard from it.
# Turned off and on again from the tray menu, the window stays on every workspace and out of the
# taskbar.
source "$(dirname "$0")/lib.sh"

start_desktop xfwm4
exe=$(install_copy)
folder=$(dirname "$exe")
printf '[Settings]\nStayOnTop=ON\n' >"$folder/settings.ini"
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
has_state "$window" _NET_WM_STATE_ABOVE || fail "Stay on Top is on, the window is not above"

terminal=$(start_typing_target)
read -r x y w h < <(frame_geometry "$window")
# The terminal covers the time-left window's left half.
xdotool windowmove --sync "$terminal" $((x + w / 2 - 700)) $((y - 300))
xdotool windowactivate --sync "$terminal"
wait_for 5 is_active "$terminal" || fail "the terminal never became active"

# Some seconds of typing: several ticks of the timer.
line="every key of this line reaches the terminal while the timer runs"
type_text "$line"
sleep 1
is_active "$terminal" || fail "the active window is $(active_window), not the terminal"
[[ "$(typed_text)" == "$line" ]] || fail "the terminal got '$(typed_text)' of '$line'"
# And the time-left window is still seen above the terminal.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
last=""
for id in $stacking; do
    id=$(decimal_id "$id")
    [[ "$id" == "$window" || "$id" == "$terminal" ]] && last=$id
done
[[ "$last" == "$window" ]] || fail "the terminal is stacked above the time-left window"

wait_for 10 tray_registered || fail "the tray icon never registered"
expect_stay_on_top_keeps_window_hints off on
has_state "$window" _NET_WM_STATE_ABOVE || fail "Stay on Top is on again, the window is not above"
echo "PASS"
