#!/usr/bin/env bash
# Makes the README's screenshots from the real program inside its own Xvfb and D-Bus daemon:
# the time-left window, the menu (right button on the window) and the break alert.
# Usage: scripts/make-screenshots.sh [OUTPUT_FOLDER]   (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TESSARO_BUILD_DIR:-build}
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
cmake --build "$build" --target tessaro grab_screen >/dev/null
export TESSARO_BIN=$(realpath "$build/bin") TESSARO_GRAB=$(realpath "$build/tests/grab_screen")
export SHOTS=$out

exec tests/with-session.sh bash -euo pipefail -c '
scratch=$(mktemp -d)
trap "kill \$pid 2>/dev/null; wait \$pid 2>/dev/null; rm -rf \"\$scratch\"" EXIT
cp -r "$TESSARO_BIN"/. "$scratch/app"
export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime XDG_STATE_HOME=$scratch/state
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME/QUELIMA/Tessaro" && chmod 700 "$XDG_RUNTIME_DIR"
printf "[Settings]\nShowUpdate=0\n" >"$XDG_STATE_HOME/QUELIMA/Tessaro/update-check.ini"
printf "[Settings]\nShowIdleTime=ON\n" >"$scratch/app/settings.ini"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
"$scratch/app/tessaro" >"$scratch/out" 2>&1 &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^Tessaro\$" | head -n1)
geometry() {
    xwininfo -id "$1" | awk "/Absolute upper-left X/ { x = \$4 } /Absolute upper-left Y/ { y = \$4 }
        /Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print x, y, w, h }"
}
# Some input so the countdown runs and the idle time counts.
xdotool mousemove 200 200 && sleep 0.3 && xdotool mousemove_relative 40 40
sleep 7
read -r x y w h < <(geometry "$window")
"$TESSARO_GRAB" "$SHOTS/window.png" "$x" "$y" "$w" "$h"

# The menu opens at the pointer; the picture holds the window and the menu.
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
xdotool click 3
sleep 1
left=$x top=$y right=$((x + w)) bottom=$((y + h))
for id in $(xdotool search --onlyvisible --class tessaro); do
    read -r mx my mw mh < <(geometry "$id")
    ((mw > 5 && mh > 5)) || continue
    ((mx < left)) && left=$mx
    ((my < top)) && top=$my
    ((mx + mw > right)) && right=$((mx + mw))
    ((my + mh > bottom)) && bottom=$((my + mh))
done
"$TESSARO_GRAB" "$SHOTS/menu.png" "$left" "$top" $((right - left)) $((bottom - top))
xdotool key Escape
sleep 0.5

# A break taken from the command line; the alert is the largest window of the program.
"$scratch/app/tessaro" break
sleep 3
best=0
for id in $(xdotool search --onlyvisible --name "^Tessaro\$"); do
    read -r ax ay aw ah < <(geometry "$id")
    if ((aw * ah > best)); then best=$((aw * ah)); alert="$ax $ay $aw $ah"; fi
done
"$TESSARO_GRAB" "$SHOTS/alert.png" $alert
"$scratch/app/tessaro" quit
'
