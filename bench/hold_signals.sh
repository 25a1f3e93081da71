#!/usr/bin/env bash
# How long one reading of each hold signal takes on this machine, against the real services:
# Plasma's notification server (the tests' stand-in), xfconfd, gsettings (keyfile back-end), the
# full-screen window under openbox (X11) and under headless sway, PipeWire with WirePlumber and
# PulseAudio, each while it holds a break. Each case makes the probe the program would make in
# that session and reads it TIMES times in a row; prints the first reading (it opens the
# connection), the median and the slowest of the others, and the reader's resident memory
# before the first reading and after the last.
#
#   bench/hold_signals.sh [build folder]      (default: build)
#   TIMES=50 bench/hold_signals.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
reader="$build/tests/hold_probe_read"
[[ -x "$reader" ]] || { echo "build hold_probe_read first (cmake --build $1 --target hold_probe_read)" >&2; exit 1; }
times=${TIMES:-30}

source bench/session.sh
bench_begin hold-signals
bench_start_display
bench_start_bus
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
mkdir -p -m 700 "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
unset WAYLAND_DISPLAY SWAYSOCK PULSE_SERVER XDG_CURRENT_DESKTOP
wait_until() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    echo "gave up waiting for: $*" >&2
    exit 1
}
on_bus() {
    dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:"$1" 2>/dev/null | grep -q 'boolean true'
}

printf '%-34s %-26s %9s %9s %9s %14s\n' case "held by" "first ms" "median" "slowest" "rss KiB"
# measure NAME SOURCE [VAR=VALUE...]: reads SOURCE $times times with the variables set.
measure() {
    local name=$1 source=$2
    shift 2
    env "$@" "$reader" --times "$times" "$source" >"$work/out"
    grep -q "^can $source yes" "$work/out" || { echo "$name: cannot read $source" >&2; cat "$work/out" >&2; exit 1; }
    local held first rest median slowest rss
    held=$(awk '/^held_by/ { print $2; exit }' "$work/out")
    first=$(awk '/^held_by/ { print $4; exit }' "$work/out")
    rest=$(awk '/^held_by/ { if (n++) print $4 }' "$work/out" | sort -n)
    median=$(awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }' <<<"$rest")
    slowest=$(tail -n1 <<<"$rest")
    rss=$(awk '/^rss_kib/ { print $2 " > " $3 }' "$work/out")
    printf '%-34s %-26s %9.1f %9.1f %9.1f %14s\n' "$name" "$held" "$first" "$median" "$slowest" "$rss"
}

# Do-Not-Disturb on, the three ways.
"$build/tests/fake_notifications" >"$work/notifications.out" 2>&1 &
pids+=($!)
wait_until 100 on_bus org.freedesktop.Notifications
gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method org.freedesktop.Notifications.Inhibit bench bench '{}' >/dev/null
measure "Plasma Inhibited (D-Bus)" do-not-disturb XDG_CURRENT_DESKTOP=KDE

xfconfd=$(ls /usr/lib/*/xfce4/xfconf/xfconfd | head -n1)
"$xfconfd" >"$work/xfconfd.out" 2>&1 &
pids+=($!)
wait_until 100 on_bus org.xfce.Xfconf
xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s true
measure "Xfce xfconf (D-Bus)" do-not-disturb XDG_CURRENT_DESKTOP=XFCE

GSETTINGS_BACKEND=keyfile gsettings set org.gnome.desktop.notifications show-banners false
measure "GNOME show-banners (gsettings)" do-not-disturb XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile

# A full-screen xterm with the focus under openbox.
openbox --sm-disable >"$work/openbox.out" 2>&1 &
pids+=($!)
wait_until 100 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
xterm -title bench-full -e sleep 600 >/dev/null 2>&1 &
pids+=($!)
wait_until 100 bash -c 'wmctrl -l | grep -q " bench-full$"'
wmctrl -a bench-full
wmctrl -r bench-full -b add,fullscreen
wait_until 100 bash -c '"$0" full-screen | grep -q "^held_by full-screen"' "$reader"
measure "X11 full screen (Xlib)" full-screen

# A full-screen terminal with the focus under headless sway.
SCRATCH=$work
PIDS=()
fail() { echo "$*" >&2; exit 1; }
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do ((SECONDS < deadline)) || return 1; sleep 0.1; done
}
source tests/e2e/compositors.sh
saved_display=$DISPLAY
start_sway no-xwayland
pids+=("${PIDS[@]}")
weston-terminal >/dev/null 2>&1 &
pids+=($!)
wait_until 100 bash -c 'swaymsg -t get_tree | grep -q "\"app_id\": \"org.freedesktop.weston"'
swaymsg fullscreen enable >/dev/null
measure "sway full screen (IPC get_tree)" full-screen
unset WAYLAND_DISPLAY SWAYSOCK
export DISPLAY=$saved_display

# A recording from a virtual microphone in PipeWire.
mkdir -p "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
printf 'alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n' \
    >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/60-no-devices.lua"
printf 'bluez_monitor.enabled = false\n' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/60-no-devices.lua"
pipewire >"$work/pipewire.out" 2>&1 &
pids+=($!)
wait_until 100 test -S "$XDG_RUNTIME_DIR/pipewire-0"
wireplumber >"$work/wireplumber.out" 2>&1 &
pids+=($!)
sleep 1
pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=bench-mic
    media.class=Audio/Source/Virtual object.linger=true audio.position=[FL FR] }' >/dev/null
pw-record --target bench-mic "$work/take.wav" >/dev/null 2>&1 &
pids+=($!)
wait_until 100 bash -c '"$0" media-capture | grep -q "^held_by microphone"' "$reader"
measure "PipeWire microphone (pw-dump)" media-capture
echo "   pw-dump's output: $(pw-dump --no-colors | wc -c) bytes for $(pw-dump --no-colors | grep -c '"type": "PipeWire:Interface:') objects"

# A recording from a null source in PulseAudio, with no PipeWire.
mkdir -p "$work/pulse"
HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse/run" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=error \
    --load="module-null-source source_name=bench_mic" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" 2>/dev/null &
pids+=($!)
wait_until 100 test -S "$work/pulse/native"
export PULSE_SERVER="unix:$work/pulse/native"
parecord --device=bench_mic "$work/take2.wav" >/dev/null 2>&1 &
pids+=($!)
wait_until 100 bash -c 'PIPEWIRE_RUNTIME_DIR=/nonexistent "$0" media-capture | grep -q "^held_by microphone"' "$reader"
measure "PulseAudio microphone (pactl)" media-capture PIPEWIRE_RUNTIME_DIR=/nonexistent
