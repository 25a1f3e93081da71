# Under a window manager and panel: the break alert comes up on top without taking the keyboard,
# so what the user is typing keeps reaching their own window and an Enter meant for that window
# does not end the break; its title bar offers no minimise or maximise, and it does not stay
# minimised; a click on it and a key a second later end the break. In all that, with no sound
# server to play on, the program writes nothing to the terminal.
source "$(dirname "$0")/lib.sh"

start_desktop openbox
start_tray_host
exe=$(install_copy)
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"

alert_window() {
    xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1
}
alert_shown() { [[ -n "$(alert_window)" ]]; }
alert_gone() { ! alert_shown; }

terminal=$(start_typing_target)
xdotool windowactivate --sync "$terminal"
wait_for 5 is_active "$terminal" || fail "the terminal never became active"

# The alert opens while the user is typing.
line="the quick brown fox jumps over the lazy dog"
type_text "$line" &
typer=$!
sleep 0.6
tray_menu_click "Test Alert"
opened=$SECONDS
wait_for 3 alert_shown || fail "no alert"
alert=$(alert_window)
wait "$typer"
sleep 0.3
is_active "$terminal" || fail "the alert took the focus: active is $(active_window), not $terminal"
[[ "$(typed_text)" == "$line" ]] || fail "the terminal got '$(typed_text)' of '$line'"
has_state "$alert" _NET_WM_STATE_ABOVE || fail "the alert is not on top: $(net_wm_state "$alert")"

# After the countdown an Enter typed for the terminal still goes there, and the break goes on.
while ((SECONDS - opened < 7)); do sleep 0.2; done
xdotool key Return
sleep 0.5
alert_shown || fail "an Enter meant for the terminal ended the break"
[[ "$(tr '\n' '|' <"$TYPED")" == "$line|" ]] || fail "the terminal's Enter went astray: '$(typed_text)'"

# The title bar offers no minimise or maximise: neither among the functions and decorations the
# alert asks for, nor among the actions the window manager allows.
read -r flags functions decorations _ < <(xprop -id "$alert" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ',')
((flags & 3)) || fail "the alert leaves its title bar to the window manager: flags $flags"
((!(functions & 1) && !(functions & 8) && !(functions & 16))) ||
    fail "the alert allows minimise or maximise: functions $functions"
((!(decorations & 1) && !(decorations & 32) && !(decorations & 64))) ||
    fail "the alert asks for minimise or maximise buttons: decorations $decorations"
actions=$(xprop -id "$alert" _NET_WM_ALLOWED_ACTIONS)
[[ "$actions" != *_NET_WM_ACTION_MAXIMIZE* ]] || fail "the alert can be maximised: $actions"
# Whatever still minimises it, it does not stay minimised.
xdotool windowminimize "$alert"
sleep 1
[[ "$(wm_state "$alert")" == Normal ]] || fail "the alert stayed minimised: $(wm_state "$alert")"

# A deliberate end: a click on the alert, a second's pause, then Space on "Start Working".
click_to_focus "$alert"
sleep 1.3
xdotool key space
wait_for 3 alert_gone || fail "Space on the focused alert did not start work"
[[ ! -s "$SCRATCH/tessaro.out" ]] || fail "the program wrote to the terminal: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
