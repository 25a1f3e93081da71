#!/usr/bin/env bash
# Runs a command inside its own X server and its own D-Bus daemon, which serves as both the
# session and the system bus, with a home folder of its own, then stops both. Tests run side by
# side, so nothing here is fixed: the display is the first free one, the bus address is the
# daemon's own, and caches and settings that programs keep under the home folder are the run's.
# Usage: with-session.sh COMMAND [ARGS...]
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-session.XXXXXX")
xvfb_pid=""
dbus_pid=""
# Whatever the session started and left behind carries its bus address: the services the bus
# started (the accessibility bus a desktop asks for, a settings daemon) would run on and keep the
# test's output open, so that the test's end would wait for them.
session_leftovers() {
    [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || return 0
    grep -lzxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" /proc/[0-9]*/environ 2>/dev/null |
        cut -d/ -f3 | grep -vx "$$" || true
}
cleanup() {
    local leftovers
    leftovers=$(session_leftovers)
    [[ -n "$leftovers" ]] && kill $leftovers 2>/dev/null || true
    [[ -n "$dbus_pid" ]] && kill "$dbus_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -noreset: monitors set with xrandr --setmonitor would vanish when the last client leaves.
Xvfb -displayfd 3 -screen 0 "${TESSARO_XVFB_SCREEN:-1920x1080x24}" -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.05
done
[[ -s "$work/display" ]] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The services it starts inherit its output; the test's own output is not theirs to hold open.
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" >"$work/dbus.log" 2>&1 &
dbus_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/bus" ]] && break
    sleep 0.05
done
[[ -s "$work/bus" ]] || { echo "dbus-daemon did not start:"; cat "$work/dbus.log"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
export DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM PULSE_SERVER SWAYSOCK
export HOME="$work/home"
export XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

"$@"
