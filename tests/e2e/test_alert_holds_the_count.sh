# While the break alert is open the count stands at zero, whatever the tray menu does: Enable
# off and on, Reset Work Time and Test Alert start no tick (the hint never reads below 0:00)
# and open no second alert; closing the alert starts the next period.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
log="$(dirname "$exe")/Tessaro.log"
start_tray_host
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"

alert_window() {
    xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1
}
alert_shown() { [[ -n "$(alert_window)" ]]; }
alert_gone() { ! alert_shown; }
breaks() { tr -d '\r' <"$log" | grep -c '> Break time\.$' || true; }

# Mouse movement first, or the restart rule would take the Test Alert's last second away.
read -r x y w h < <(window_geometry "$window")
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
xdotool mousemove_relative 5 5
sleep 1.5
tray_menu_click "Test Alert"
wait_for 3 alert_shown || fail "no alert after Test Alert"
opened=$SECONDS

tray_menu_click Enable
sleep 0.5
tray_menu_click Enable
sleep 3
tray_tooltip | grep -q 'Next Rest: 0:00' ||
    fail "after Enable off and on the hint reads: $(tray_tooltip)"
tray_menu_click "Reset Work Time"
sleep 0.5
tray_menu_click "Test Alert"
sleep 2.5
tray_tooltip | grep -q 'Next Rest: 0:00' ||
    fail "after Reset Work Time and Test Alert the hint reads: $(tray_tooltip)"
[[ "$(breaks)" == 1 ]] || fail "$(breaks) alerts were logged"

while ((SECONDS - opened < 7)); do sleep 0.2; done
alert=$(alert_window)
xdotool windowfocus --sync "$alert"
xdotool key Return
wait_for 3 alert_gone || fail "Start Working did not close the alert"
tray_tooltip | grep -q 'Next Rest: 20:00' || fail "after the break the hint reads: $(tray_tooltip)"
echo "PASS"
