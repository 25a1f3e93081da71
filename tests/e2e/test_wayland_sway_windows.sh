# Under sway with XWayland the user types in a terminal (an X terminal, typed into through sway's
# seat with wtype) while the program starts, opens its break alert, and brings its window back
# with the show command and the tray: every key reaches the terminal, which keeps sway's focus.
# The time-left window sits at the place saved in settings.ini, which the middle of the screen
# (where sway first puts every floating window) never overwrites, or with no place saved, in the
# work area's bottom-right corner. Given the focus, the alert takes the keys, and Ignore sends it
# to the output's top-right corner at half its size. Without a tray the notice that says so
# comes up unasked too, and leaves the keyboard alone as well.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype Xwayland setpriv swaymsg xterm
start_sway xwayland
start_tray_host
tray_host=${PIDS[-1]}

# The terminal stands for the user's own window; as the first window it has sway's focus.
TERMINAL_X11=$(start_typing_target)
terminal_con() { sway_windows | awk -v id="$TERMINAL_X11" '$3 == id { print $1 }'; }
terminal_shown() { [[ -n "$(terminal_con)" ]]; }
wait_for 10 terminal_shown || fail "the terminal is not in sway's tree: $(sway_windows)"
TERMINAL=$(terminal_con)
wait_for 10 sway_is_focused "$TERMINAL" || fail "the terminal never had the focus: $(sway_windows)"

EXPECTED_TYPED=""
typed_is() { [[ "$(typed_text)" == "$1" ]]; }
# typed_until WHAT LINE: LINE has been typed; all of it reached the terminal, which kept the focus.
typed_until() {
    EXPECTED_TYPED+="$2"
    wait_for 10 typed_is "$EXPECTED_TYPED" ||
        fail "after $1 the terminal got '$(typed_text)', not '$EXPECTED_TYPED': $(sway_windows)"
    sway_is_focused "$TERMINAL" || fail "$1 took the focus: $(sway_windows)"
}
type_after() {
    sway_type "$2"
    typed_until "$1" "$2"
}

# The program's copy, with the settings given, started while the user types; sets $exe, $app and
# $window (the time-left window's container).
start_while_typing() {
    exe=$(install_copy "$1")
    printf '[Settings]\nMinutes=20\n%b' "$2" >"$(dirname "$exe")/settings.ini"
    local line="while the program starts " typist
    sway_type "$line" &
    typist=$!
    start_tessaro "$exe"
    app=$LAST_PID
    wait_for 20 time_left_shown || fail "no time-left window in sway's tree: $(sway_windows)"
    window=$(time_left_con)
    wait "$typist"
    typed_until "the start" "$line"
}

# The time-left window: the program's window of its design size.
time_left_con() {
    local con
    for con in $(sway_containers_of "$app"); do
        [[ "$(sway_content_rect "$con" | awk '{ print $3, $4 }')" == "265 85" ]] && echo "$con"
    done
    return 0
}
time_left_shown() { [[ -n "$(time_left_con)" ]]; }

# x y width height of a container's frame.
frame_of() { sway_window_by_con "$1" | awk '{ print $6, $7, $8, $9 }'; }
frame_is() { [[ "$(frame_of "$1")" == "$2" ]]; }

# --- A place saved in settings.ini --------------------------------------------------------------

# The size is the whole window's, sway's title bar and borders included: the inside shrinks to
# the design size once sway has framed the window, and sway puts a resized window in the middle.
start_while_typing saved 'Left=100\nTop=200\nWidth=269\nHeight=112\n'
settings="$(dirname "$exe")/settings.ini"
# Every place written in the first seconds is the saved one.
written=""
for _ in $(seq 30); do
    written+="$(setting_value "$settings" Left),$(setting_value "$settings" Top) "
    sleep 0.1
done
[[ "$(echo "$written" | tr ' ' '\n' | sort -u | grep -c .)" == 1 && "$written" == "100,200 "* ]] ||
    fail "settings.ini was given other places than the saved one: $written"
width=269 height=112
wait_for 5 frame_is "$window" "100 200 $width $height" ||
    fail "the window's frame is at $(frame_of "$window"), not at the saved 100,200 at 269x112"
[[ "$(setting_value "$settings" Width)x$(setting_value "$settings" Height)" == 269x112 ]] ||
    fail "settings.ini now has the size $(setting_value "$settings" Width)x$(setting_value "$settings" Height)"
type_after "the window came up" "after the window came up "

# The show command, with the window shown and after the tray has hidden it.
"$exe" show >/dev/null || fail "the show command failed"
type_after "the show command" "after the show command "
frame_is "$window" "100 200 $width $height" ||
    fail "after the show command the frame is at $(frame_of "$window")"
tray_activate() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
}
wait_for 10 tray_registered || fail "the tray icon never registered"
tray_activate
window_gone() { [[ -z "$(sway_containers_of "$app")" ]]; }
wait_for 5 window_gone || fail "the tray did not hide the window: $(sway_windows)"
line="while the tray brings the window back "
sway_type "$line" &
typist=$!
tray_activate
wait_for 5 time_left_shown || fail "the tray did not bring the window back"
wait "$typist"
typed_until "the tray" "$line"
window=$(time_left_con)
wait_for 5 frame_is "$window" "100 200 $width $height" ||
    fail "back from the tray the frame is at $(frame_of "$window"), not at 100,200"
[[ "$(setting_value "$settings" Left),$(setting_value "$settings" Top)" == "100,200" ]] ||
    fail "settings.ini now has $(setting_value "$settings" Left),$(setting_value "$settings" Top)"

# --- The break alert ------------------------------------------------------------------------------

line="the quick brown fox jumps over the lazy dog while the alert opens "
sway_type "$line" &
typist=$!
sleep 0.5
"$exe" break >/dev/null || fail "the break command failed"
alert_shown() { (($(sway_containers_of "$app" | grep -c .) == 2)); }
wait_for 5 alert_shown || fail "no alert in sway's tree: $(sway_windows)"
alert=$(sway_containers_of "$app" | grep -vx "$window")
wait "$typist"
typed_until "the alert" "$line"
read -r ox oy ow oh < <(sway_output_rect)
read -r ax ay aw ah < <(frame_of "$alert")
sway_window_by_con "$alert" | awk '$5 == 1' | grep -q . || fail "the alert does not float: $(sway_windows)"
sway_centred "$alert" ||
    fail "the alert at $(sway_content_rect "$alert") is not in the middle of $ox $oy ${ow}x$oh"

# The user gives the alert the focus (here through sway, as a click would); Shift+Tab goes
# back from the alert to Ignore, and Space a second later presses it.
swaymsg "[con_id=$alert] focus" >/dev/null
wait_for 5 sway_is_focused "$alert" || fail "the alert did not take the focus: $(sway_windows)"
wtype -s 300 -M shift -k Tab -m shift
sleep 1.3
sway_key space
ignored_in_corner() {
    local x y w h
    read -r x y w h < <(frame_of "$alert")
    ((x + w == ox + ow && y == oy && w == aw / 2 && h == ah / 2))
}
wait_for 5 ignored_in_corner ||
    fail "after Ignore the alert's frame is at $(frame_of "$alert"), not at the top right of $ox $oy ${ow}x$oh at half of ${aw}x$ah"
"$exe" quit >/dev/null || fail "the quit command failed"
wait_for 10 window_gone || fail "the program did not quit"

# --- No place saved, and no tray: the work area's bottom-right corner, and a notice ------------

kill "$tray_host"
swaymsg "[con_id=$TERMINAL] focus" >/dev/null
wait_for 5 sway_is_focused "$TERMINAL" || fail "the terminal did not take the focus back"
start_while_typing corner ''
notice_shown() { (($(sway_containers_of "$app" | grep -c .) == 2)); }
wait_for 10 notice_shown || fail "no notice of the missing tray: $(sway_windows)"
read -r wx wy ww wh < <(sway_work_area)
in_corner() {
    local x y w h
    read -r x y w h < <(frame_of "$window")
    ((x + w == wx + ww && y + h == wy + wh))
}
wait_for 5 in_corner ||
    fail "the window's frame is at $(frame_of "$window"), not in the corner of $wx $wy ${ww}x$wh"
type_after "the window came up in its corner" "after the corner "
is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
