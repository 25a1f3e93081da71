# Keys alone, under a window manager: the Menu key on the time-left window opens the menu,
# Settings... is chosen with the arrow keys, the work time is typed and Alt+S (Save's key)
# saves it; Shift+F10 opens the menu again, Test Alert brings the break, Alt+Tab reaches the
# alert and Enter ends the break once its countdown is over. The window manager puts the
# keyboard on the time-left window, as its own keys would (openbox's cycle skips a window kept
# out of the taskbar); everything after that is keys.
source "$(dirname "$0")/lib.sh"

start_desktop openbox
exe=$(install_copy)
folder=$(dirname "$exe")
settings="$folder/settings.ini"
start_tessaro "$exe"
window=$(wait_for_window Tessaro)

menu_is_open() { menu_opened_over "$1"; }
focus_time_left() {
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    wait_for 5 is_active "$window" || fail "the time-left window never took the keyboard"
}
# Opens the menu with the given key and goes down to the item: the menu's items, from the top,
# are Enable, Pause, Hold Breaks for a Meeting, Reset Work Time, Show Window, Stay on Top, Test
# Alert, Settings...
choose_from_menu() {
    local key=$1 downs=$2 before
    focus_time_left
    before=$(visible_window_count "$LAST_PID")
    xdotool key "$key"
    wait_for 10 menu_is_open "$before" || fail "$key did not open the menu"
    # The menu takes the keyboard as it maps; on a loaded machine that comes a while after.
    sleep 1
    for ((i = 0; i < downs; i++)); do xdotool key Down; done
    xdotool key Return
    # A search among windows while the menu's goes away can fail with it; the menu is gone in
    # a moment.
    wait_for 5 bash -c "((\$(xdotool search --onlyvisible --pid $LAST_PID 2>/dev/null | grep -c '') <= $before))" || true
    sleep 0.5
}

# Settings..., the eighth item: the work time field has the keyboard; 7 minutes, Alt+S.
choose_from_menu Menu 8
dialog=$(wait_for_window Settings)
wait_for 5 is_active "$dialog" || fail "the settings dialog did not take the keyboard"
sleep 0.5
xdotool key ctrl+a 7 alt+s
minutes_saved() { [[ "$(setting_value "$settings" Minutes)" == 7 ]]; }
wait_for 5 minutes_saved || fail "Alt+S did not save Minutes=7: $(cat "$settings" 2>/dev/null)"
dialog_closed() { ! xdotool search --onlyvisible --name '^Settings$' >/dev/null 2>&1; }
wait_for 5 dialog_closed || fail "Save left the dialog open"

# Test Alert, the seventh item, through Shift+F10.
alert_window() { xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1; }
alert_shown() { [[ -n "$(alert_window)" ]]; }
choose_from_menu shift+F10 7
wait_for 5 alert_shown || fail "Test Alert brought no alert"
opened=$SECONDS
alert=$(alert_window)
# The alert opens without the keyboard, and takes it once it has been shown a moment (so that
# typing meant for another window never lands on it); then Alt+Tab takes the keyboard to it.
accepts_focus() { xprop -id "$alert" WM_HINTS | grep -q 'input focus: True'; }
wait_for 5 accepts_focus || fail "the alert never took the keyboard: $(xprop -id "$alert" WM_HINTS)"
xdotool key alt+Tab
wait_for 5 is_active "$alert" || fail "Alt+Tab did not reach the alert: active is $(active_window)"
while ((SECONDS - opened < 7)); do sleep 0.2; done
xdotool key Return
alert_gone() { ! alert_shown; }
wait_for 5 alert_gone || fail "Enter after the countdown did not end the break"
is_running "$LAST_PID" || fail "the program ended"
echo "PASS"
