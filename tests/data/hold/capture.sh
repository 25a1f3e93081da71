#!/usr/bin/env bash
# Captures the fixtures of the capture-stream readings from the real servers: PipeWire (with
# WirePlumber) and PulseAudio, each on a private runtime folder and bus, in the states the tests
# name (a microphone recorded, a sink's monitor recorded, a camera and a screen cast watched, a
# level meter), and trims them to what the readings look at: pw-dump's nodes and links, pactl's
# sources and source outputs. Usage: tests/data/hold/capture.sh (writes next to itself).
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/runtime" PIPEWIRE_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/bus" ]] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

# The video test source is in PipeWire's plug-ins but not in its default list; WirePlumber is
# kept from the machine's own sound cards and cameras.
mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d" "$XDG_CONFIG_HOME/wireplumber/main.lua.d" \
    "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
printf 'context.spa-libs = {\n    videotestsrc = videotestsrc/libspa-videotestsrc\n}\n' \
    >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/video-test-source.conf"
printf 'alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n' \
    >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/60-no-devices.lua"
printf 'bluez_monitor.enabled = false\n' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/60-no-devices.lua"
pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/pipewire-0" ]] && break; sleep 0.05; done
wireplumber >"$work/wireplumber.log" 2>&1 &
pids+=($!)
sleep 1

pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=test-mic
    media.class=Audio/Source/Virtual object.linger=true audio.position=[FL FR] }' >/dev/null
pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=test-speaker
    media.class=Audio/Sink object.linger=true audio.position=[FL FR] }' >/dev/null
pw-cli create-node spa-node-factory '{ factory.name=videotestsrc node.name=test-camera
    media.class=Video/Source media.role=Camera object.linger=true }' >/dev/null
gst-launch-1.0 -q videotestsrc is-live=true ! video/x-raw,format=RGBx,width=320,height=240 ! \
    pipewiresink mode=provide client-name=test-screen-cast \
    stream-properties="props,media.class=Video/Source,node.name=test-screen" >/dev/null 2>&1 &
pids+=($!)
sleep 1

trim_graph() {
    python3 -c '
import json, sys
kept = []
for o in json.load(sys.stdin):
    if o.get("type") == "PipeWire:Interface:Node":
        kept.append({"id": o["id"], "type": o["type"],
                     "info": {"state": o["info"]["state"], "props": o["info"]["props"]}})
    elif o.get("type") == "PipeWire:Interface:Link":
        i = o["info"]
        kept.append({"id": o["id"], "type": o["type"],
                     "info": {k: i[k] for k in ("output-node-id", "output-port-id",
                                                "input-node-id", "input-port-id", "state")}})
json.dump(kept, sys.stdout, indent=1)
print()' >"$out/$1"
}
# capture NAME COMMAND...: starts COMMAND, lets the graph settle, dumps it, stops COMMAND.
capture() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1.5
    pw-dump --no-colors | trim_graph "$name"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    sleep 0.5
}
# watch NODE: a video consumer that the session manager leaves alone, linked to NODE by hand.
# It takes the place of the shell, so that stopping the capture stops it.
watch() {
    (
        for _ in $(seq 50); do pw-link -i | grep -q '^test-viewer:' && break; sleep 0.1; done
        pw-link "$1:out_0" test-viewer:in_0
    ) &
    exec gst-launch-1.0 -q pipewiresrc client-name=test-viewer \
        stream-properties="props,node.autoconnect=false" ! fakesink
}
export -f watch

pw-dump --no-colors | trim_graph pipewire-nothing-in-use.json
capture pipewire-microphone.json pw-record --target test-mic "$work/a.wav"
capture pipewire-sink-monitor.json pw-record -P '{ stream.capture.sink=true }' \
    --target test-speaker "$work/b.wav"
capture pipewire-level-meter.json pw-record \
    -P '{ stream.monitor=true application.id=org.PulseAudio.pavucontrol }' \
    --target test-mic "$work/c.wav"
capture pipewire-camera.json bash -c 'watch test-camera'
capture pipewire-screen-cast.json bash -c 'watch test-screen'

# PulseAudio alone.
pulse="$work/pulse"
mkdir -p "$pulse"
PULSE_RUNTIME_PATH="$pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --log-level=error \
    --load="module-null-sink sink_name=test_speaker" \
    --load="module-null-source source_name=test_mic" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" &
pids+=($!)
for _ in $(seq 100); do [[ -S "$pulse/native" ]] && break; sleep 0.05; done
export PULSE_SERVER="unix:$pulse/native"
trim_state() {
    python3 -c '
import json, sys
state = json.load(sys.stdin)
kept = {"sources": [{k: s[k] for k in ("index", "name", "state", "monitor_source", "properties")}
                    for s in state["sources"]],
        "source_outputs": [{k: o[k] for k in ("index", "source", "corked", "properties")}
                           for o in state["source_outputs"]]}
json.dump(kept, sys.stdout, indent=1)
print()' >"$out/$1"
}
capture_pulse() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1
    pactl --format=json list | trim_state "$name"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    sleep 0.3
}
pactl --format=json list | trim_state pulseaudio-nothing-in-use.json
capture_pulse pulseaudio-microphone.json parecord --device=test_mic "$work/d.wav"
capture_pulse pulseaudio-sink-monitor.json parecord --device=test_speaker.monitor "$work/e.wav"
capture_pulse pulseaudio-level-meter.json parecord --device=test_mic \
    --property=application.id=org.PulseAudio.pavucontrol "$work/f.wav"
