# What a screen reader finds, read over the accessibility bus as one would read it: every window
# with the role and the name of each control, in English and in German; the time-left window
# named by the time left in words, its name changing once a minute and in the last minute at 30
# and 10 seconds only (a work time of 3 minutes, watched to its end); the alert announced as an
# alert with its text, its countdown button unavailable and then "Start Working", its break
# clock read when asked but never announced.
source "$(dirname "$0")/lib.sh"
probe() { /usr/bin/python3 "$(dirname "$0")/accessibility_probe.py" "$@"; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The translation of an English text in the language file, or the text itself for English.
language_file=""
tr_() {
    local text
    [[ -n "$language_file" ]] &&
        text=$(awk -v key="{$1}" 'index($0, key) == 1 { print substr($0, length(key) + 1); exit }' "$language_file")
    echo "${text:-$1}"
}
without_colon() { sed 's/ *:$//; s/\xc2\xa0:$//' <<<"$1"; }

# The program's objects now, one a line: role|name|description|states.
read_tree() { probe tree Tessaro | sed 's/^ *//' >"$SCRATCH/tree"; }
# The first object whose line begins with the text (role|name, or more of the line).
node() { awk -v want="$1" 'index($0, want) == 1 { print; exit }' "$SCRATCH/tree"; }
expect_nodes() {
    local want
    for want in "$@"; do
        [[ -n "$(node "$want")" ]] || fail "no '$want' for a screen reader; it finds: $(cat "$SCRATCH/tree")"
    done
}
states_of() { node "$1" | awk -F'|' '{ print $NF }'; }

# Each window the menu opens, read and closed with Escape as Cancel would close it.
check_window() {
    local item=$1 title=$2
    shift 2
    # xdotool matches titles byte by byte: a letter beyond ASCII ("Über") matches anything.
    local pattern
    pattern=$(LC_ALL=C sed 's/[^ -~]/.*/g' <<<"$title")
    tray_menu_click "$item"
    local id
    id=$(wait_for_window "$pattern")
    sleep 0.5
    read_tree
    expect_nodes "$@"
    xdotool windowfocus --sync "$id" key Escape
    wait_for 5 bash -c "! xdotool search --onlyvisible --name '^$pattern\$' >/dev/null 2>&1" ||
        fail "Escape did not close $title"
}

check_every_window() {
    local minutes=$1
    read_tree
    expect_nodes "frame|$(tr_ "Next rest in %s minutes" | sed "s/%s/$minutes/")" \
        "label|$(tr_ "Next Rest:") 0"
    check_window "$(tr_ "Settings...")" "$(tr_ Settings)" \
        "dialog|$(tr_ Settings)" "page tab|$(tr_ General)" "page tab|$(tr_ Breaks)" \
        "spin button|$(tr_ "Work Time:")|$(tr_ minutes)" "spin button|$(tr_ "Idle Time:")" \
        "check box|$(without_colon "$(tr_ "Show Idle Time:")")" \
        "check box|$(without_colon "$(tr_ "ScreenSnap:")")" \
        "check box|$(without_colon "$(tr_ "Tray Notifications:")")" \
        "push button|$(tr_ Play)" "text|$(tr_ "Sound:")" "push button|$(tr_ "No Sound")" \
        "push button|$(tr_ "Browse...")" "text|$(tr_ "Alert Text:")" \
        "push button|$(without_colon "$(tr_ "LED Color (ON):")")|#" \
        "push button|$(without_colon "$(tr_ "LED Color (OFF):")")|#" \
        "push button|$(tr_ Save)" "push button|$(tr_ Cancel)" "push button|$(tr_ "Reset to Defaults")" \
        "label|$(tr_ "Warning before a break:")" "combo box|$(tr_ Off)" \
        "check box|$(tr_ "Offer Postpone on the alert")" "spin button|$(tr_ "Postpone by:")" \
        "spin button|$(tr_ "Times in a row, at most:")" \
        "check box|$(tr_ "Hold breaks while you cannot take them")" \
        "check box|$(tr_ "Do Not Disturb")" "spin button|$(tr_ "Hold at most:")" \
        "check box|$(tr_ "Count only within working hours")" "text|$(tr_ "Monday:")|$(tr_ "day off")" \
        "check box|$(tr_ "Count mouse clicks and wheel turns as activity")"
    check_window "$(tr_ "Language...")" "$(tr_ Language)" \
        "dialog|$(tr_ Language)" "label|$(tr_ "User Interface Language:")" "combo box|" \
        "text|$(tr_ "Translated by:")" "push button|$(tr_ OK)" \
        "label|$(tr_ "Contribute to Translation")|http"
    local about
    about=$(tr_ "About %s" | sed 's/%s/Tessaro/')
    check_window "$(tr_ About)" "$about" \
        "dialog|$about" "image|Tessaro" "push button|$(tr_ OK)" "push button|$(tr_ Info)"
    local feedback
    feedback="Tessaro $(tr_ feedback)"
    check_window "$(tr_ "Send Feedback...")" "$feedback" \
        "dialog|$feedback" "check box|$(tr_ "I like it!")" "check box|$(tr_ "I dislike it!")" \
        "text|$(tr_ "What did you like or dislike?")" "text|$(tr_ "Include my e-mail:")" \
        "push button|$(tr_ Send)"
}

# --- English, with a work time of 3 minutes watched to its end ---------------------------------
exe=$(install_copy english)
folder=$(dirname "$exe")
printf '[Settings]\nMinutes=3\nIdleMinutes=10\n' >"$folder/settings.ini"
start_tray_host
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the tray icon never registered"
check_every_window 3

probe watch Tessaro 230 >"$SCRATCH/events" 2>&1 &
PIDS+=($!)
wait_for 20 grep -q listening "$SCRATCH/events" || fail "the events could not be watched: $(cat "$SCRATCH/events")"
# Movement on the window starts the count (a warp is not seen as movement; a relative move is).
read -r x y w h < <(window_geometry "$window")
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) mousemove_relative 5 5
counting_from=$SECONDS

alert_window() { xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | grep -vx "$window" | head -n1; }
alert_shown() { [[ -n "$(alert_window)" ]]; }
wait_for 200 alert_shown || fail "no alert at the end of 3 minutes: $(cat "$SCRATCH/events")"
((SECONDS - counting_from >= 170)) || fail "the alert came after $((SECONDS - counting_from)) s"
read_tree
expect_nodes "alert|Tessaro|$(tr_ "BREAK TIME!")|"
[[ "$(states_of "push button|$(tr_ "Start Working")")" != *enabled* ]] ||
    fail "the countdown button does not say it cannot be pressed yet: $(node "push button|$(tr_ "Start Working")")"
sleep 12
read_tree
[[ "$(states_of "push button|$(tr_ "Start Working")")" == *enabled* ]] ||
    fail "Start Working is still unavailable: $(node "push button|$(tr_ "Start Working")")"
expect_nodes "label|$(tr_ "Break so far:") 00:00:1"
alert_ended_at=$SECONDS
xdotool windowfocus --sync "$(alert_window)" key Return
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Tessaro\$' | grep -vx $window" ||
    fail "Start Working did not end the break"

# The window's name, changed as the time left passed each step, and nothing else renamed.
named() { awk -F'|' -v role="$1" '$2 == "object:property-change:accessible-name" && $3 == role { print $4 }' "$SCRATCH/events"; }
window_names=$(named frame | grep -v "^Next rest in 3 minutes$" || true)
expected_names=$(printf '%s\n' "Next rest in 2 minutes" "Next rest in 1 minute" \
    "Next rest in 30 seconds" "Next rest in 10 seconds" "BREAK TIME!")
[[ "$window_names" == "$expected_names" ]] ||
    fail "the window was renamed as: $window_names; expected: $expected_names"
# A label is named once as it is made ("BREAK TIME!", "Break so far:"); one whose name carries
# the time it shows would be announced at every tick.
timed_renames=$(named label | grep -c '[0-9]' || true)
((timed_renames == 0)) || fail "a read-out or the break clock was announced with its time: $(named label)"
grep -qE '\|(object:state-changed:showing|window:create|window:activate)\|alert\|Tessaro\|' "$SCRATCH/events" ||
    fail "the alert was not announced: $(cat "$SCRATCH/events")"
echo "what a screen reader was told while the work time ran out and during the break:"
cut -d'|' -f2-4 "$SCRATCH/events" | sort | uniq -c
"$exe" quit
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the English copy did not quit"

# --- German ------------------------------------------------------------------------------------
exe=$(install_copy german)
language_file="$(dirname "$exe")/Languages/German.lang.txt"
export LANGUAGE=de LANG=de_DE.UTF-8
unset LC_ALL
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
wait_for 10 tray_registered || fail "the German copy's tray icon never registered"
check_every_window 20
echo "PASS"
