# A break that falls due while the microphone records (a call) waits, with a real PipeWire and
# WirePlumber in the test's own runtime folder and pw-record recording a virtual microphone; once
# the recording stops the alert opens some 10 seconds later.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/hold_session.sh"

export PIPEWIRE_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$SCRATCH/home"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
# The machine's own sound cards, cameras and Bluetooth are not the test's.
printf 'alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n' \
    >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/60-no-devices.lua"
printf 'bluez_monitor.enabled = false\n' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/60-no-devices.lua"
pipewire >"$SCRATCH/pipewire.log" 2>&1 &
PIDS+=($!)
wait_for 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "PipeWire did not start: $(cat "$SCRATCH/pipewire.log")"
wireplumber >"$SCRATCH/wireplumber.log" 2>&1 &
PIDS+=($!)
made_microphone() {
    pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=test-mic
        media.class=Audio/Source/Virtual object.linger=true audio.position=[FL FR] }' >/dev/null 2>&1
}
wait_for 10 made_microphone || fail "no virtual microphone: $(cat "$SCRATCH/wireplumber.log")"

start_holding_copy MediaCapture
# The call: a recording of the microphone, from before the break falls due.
pw-record --target test-mic "$SCRATCH/call.wav" >"$SCRATCH/recording.log" 2>&1 &
recorder=$!
PIDS+=($recorder)
recording() { pw-dump --no-colors 2>/dev/null | grep -q '"pw-record"'; }
wait_for 10 recording || fail "the recording did not start: $(cat "$SCRATCH/recording.log")"

expect_held_by microphone
kill "$recorder"
expect_alert_after_hold
echo "PASS"
