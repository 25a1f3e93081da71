# The time-left window: first start at the bottom-right of the work area with its place and
# size written; a drag moves it and writes the new place; a restart puts it back there.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
settings="$folder/settings.ini"

start_tessaro "$exe"
window=$(wait_for_window Tessaro)
sleep 0.5
read -r x y w h < <(window_geometry "$window")
[[ "$w $h" == "265 85" ]] || fail "window is ${w}x${h}, expected 265x85"
[[ "$x $y" == "1655 995" ]] || fail "window is at $x,$y, expected 1655,995"
wait_for 5 grep -q '^Top=' "$settings" || fail "place not written"
for key in Left=1655 Top=995 Width=265 Height=85; do
    [[ "$(setting_value "$settings" "${key%%=*}")" == "${key#*=}" ]] ||
        fail "$key expected, settings hold: $(cat "$settings")"
done

# Drag from the middle of the window, 300 left and 200 up.
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
xdotool mousedown 1
for _ in 1 2 3 4 5; do xdotool mousemove_relative -- -60 -40; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
read -r x y _ _ < <(window_geometry "$window")
[[ "$x $y" == "1355 795" ]] || fail "after the drag the window is at $x,$y, expected 1355,795"
[[ "$(setting_value "$settings" Left) $(setting_value "$settings" Top)" == "1355 795" ]] ||
    fail "drag not written: $(cat "$settings")"

kill "$LAST_PID"
wait "$LAST_PID" 2>/dev/null || true
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
sleep 0.5
read -r x y w h < <(window_geometry "$window")
[[ "$x $y $w $h" == "1355 795 265 85" ]] || fail "after a restart the window is at $x,$y ${w}x${h}"
echo "PASS"
