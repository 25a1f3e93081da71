# Under sway without XWayland the windows are native Wayland windows (what the X window manager
# and the active-window probe ask of X has no display to go to): the program starts, counts down
# while the user types and answers on the bus. Its windows float at their own size, the
# time-left window at 265x85 and the alert in the middle of the output, and neither takes the
# focus from the terminal the user types in (a native one, typed into through sway's seat), while
# Settings..., opened on purpose, does take it. The place saved in settings.ini, which a native
# window cannot learn, stays as it was.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype setpriv swaymsg weston-terminal
start_sway no-xwayland
# With a tray the program has nothing to say at start, in a window of its own, about its absence.
start_tray_host
# As a Wayland login sets it; Qt then picks its Wayland platform.
export XDG_SESSION_TYPE=wayland

# The user's terminal writes every key it gets to a file at once.
cat >"$SCRATCH/record-keys" <<SCRIPT
#!/bin/sh
stty -icanon -echo
exec cat >"$TYPED"
SCRIPT
chmod +x "$SCRATCH/record-keys"
: >"$TYPED"
weston-terminal --shell="$SCRATCH/record-keys" >"$SCRATCH/terminal.out" 2>&1 &
PIDS+=($!)
terminal_pid=$!
terminal_con() { sway_containers_of "$terminal_pid" | head -n1; }
terminal_shown() { [[ -n "$(terminal_con)" ]]; }
wait_for 10 terminal_shown || fail "no terminal in sway's tree: $(sway_windows)"
TERMINAL=$(terminal_con)
wait_for 10 sway_is_focused "$TERMINAL" || fail "the terminal never had the focus: $(sway_windows)"
keys_recorded() { sway_type "ready "; [[ "$(typed_text)" == "ready " ]]; }
wait_for 10 keys_recorded || fail "the terminal did not record keys: '$(typed_text)'"
EXPECTED_TYPED="ready "
typed_until() {
    EXPECTED_TYPED+="$2"
    wait_for 10 typed_is "$EXPECTED_TYPED" ||
        fail "after $1 the terminal got '$(typed_text)', not '$EXPECTED_TYPED': $(sway_windows)"
    sway_is_focused "$TERMINAL" || fail "$1 took the focus: $(sway_windows)"
}
typed_is() { [[ "$(typed_text)" == "$1" ]]; }

exe=$(install_copy)
printf '[Settings]\nMinutes=5\nIdleMinutes=1\nLeft=100\nTop=200\n' >"$(dirname "$exe")/settings.ini"
line="while the program starts "
sway_type "$line" &
typist=$!
QT_LOGGING_RULES="tessaro.input.debug=true" start_tessaro "$exe"
app=$LAST_PID
program_window() { sway_windows | awk -v pid="$app" '$2 == pid && $NF == "Tessaro"' | head -n1; }
program_shown() { [[ -n "$(program_window)" ]]; }
wait_for 20 program_shown || fail "no native window titled Tessaro: $(sway_windows)"
wait "$typist"
typed_until "the start" "$line"
answers() { "$exe" status >/dev/null 2>&1; }
wait_for 30 answers || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"
grep -q "input back-end: org_kde_kwin_idle\$" "$SCRATCH/tessaro.out" ||
    fail "the program did not take activity from org_kde_kwin_idle: $(cat "$SCRATCH/tessaro.out")"
swaymsg -r -t get_tree | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
sys.exit(0 if all(n.get("shell") == "xdg_shell" for n in nodes(json.load(sys.stdin)) if "pid" in n)
         else 1)' || fail "not every window is a native one: $(sway_windows)"

# Floating at its own size: the content 265x85 inside sway's border and title bar.
time_left=$(program_window | awk '{ print $1 }')
content_size() { sway_content_rect "$1" | awk '{ print $3, $4 }'; }
sway_window_by_con "$time_left" | awk '$5 == 1' | grep -q . ||
    fail "the time-left window does not float: $(sway_windows)"
[[ "$(content_size "$time_left")" == "265 85" ]] ||
    fail "the time-left window is $(content_size "$time_left"), not 265 85"
settings="$(dirname "$exe")/settings.ini"
sleep 1
[[ "$(setting_value "$settings" Left),$(setting_value "$settings" Top)" == "100,200" ]] ||
    fail "settings.ini now has $(setting_value "$settings" Left),$(setting_value "$settings" Top)"
[[ "$(setting_value "$settings" Width)x$(setting_value "$settings" Height)" == "265x85" ]] ||
    fail "settings.ini has the size $(setting_value "$settings" Width)x$(setting_value "$settings" Height)"

counts_while_typing 10 sway_type a
# A loaded terminal writes down the last keys a moment after they were typed.
typing_settled() {
    local before
    before=$(typed_text)
    sleep 0.5
    [[ "$(typed_text)" == "$before" ]]
}
wait_for 10 typing_settled || fail "the terminal kept getting keys after the typing ended"
EXPECTED_TYPED="$(typed_text)"

# Bringing the window back asks X for what Wayland does not offer a client; the program keeps
# running, and the terminal its keys.
"$exe" show >/dev/null || fail "show failed"
sleep 1
is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
sway_type "after the show command "
typed_until "the show command" "after the show command "

# Settings..., which the user opens on purpose, does take the keyboard; closed, it hands it back.
wait_for 10 tray_registered || fail "the tray icon never registered"
tray_menu_click "Settings..."
settings_con() { sway_windows | awk -v pid="$app" '$2 == pid && $NF == "Settings" { print $1 }'; }
settings_focused() { [[ -n "$(settings_con)" ]] && sway_is_focused "$(settings_con)"; }
wait_for 10 settings_focused || fail "the settings dialog did not take the keyboard: $(sway_windows)"
sway_key Escape
settings_closed() { [[ -z "$(settings_con)" ]]; }
wait_for 5 settings_closed || fail "Escape did not close the settings dialog: $(sway_windows)"
wait_for 5 sway_is_focused "$TERMINAL" || fail "the terminal did not get the focus back"

# The alert, while the user types: floating in the middle of the output, the terminal kept.
line="while the alert opens "
sway_type "$line" &
typist=$!
sleep 0.3
"$exe" break >/dev/null || fail "the break command failed"
alert_con() { sway_windows | awk -v pid="$app" -v tl="$time_left" '$2 == pid && $1 != tl { print $1 }'; }
alert_shown() { [[ -n "$(alert_con)" ]]; }
wait_for 10 alert_shown || fail "no alert in sway's tree: $(sway_windows)"
wait "$typist"
typed_until "the alert" "$line"
alert=$(alert_con)
sway_window_by_con "$alert" | awk '$5 == 1' | grep -q . || fail "the alert does not float: $(sway_windows)"
[[ "$(content_size "$alert")" == "597 380" ]] || fail "the alert is $(content_size "$alert")"
sway_centred "$alert" ||
    fail "the alert at $(sway_content_rect "$alert") is not in the middle of $(sway_output_rect)"
is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
