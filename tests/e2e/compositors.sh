# Starting Wayland compositors for a test or a benchmark. Sourced after lib.sh's helpers (or
# stand-ins for them): uses $SCRATCH, the PIDS array, fail and wait_for.

# skip_without PROGRAM...: ends the test as skipped (77) when a program it needs is not installed.
# ./test.sh installs them all, so there the tests always run.
skip_without() {
    local program
    for program in "$@"; do
        command -v "$program" >/dev/null ||
            { echo "SKIP: $program is not installed (scripts/ensure-packages.sh test installs it)"; exit 77; }
    done
}

# Waits for the environment a compositor's first client wrote, and takes the compositor's
# sockets from it: WAYLAND_DISPLAY as the socket's full path (so a client with another runtime
# folder finds it) and DISPLAY as its XWayland, or no DISPLAY at all.
take_compositor_environment() {
    local runtime=$1 xwayland=$2 log=$3
    wait_for 30 test -s "$runtime/env" || fail "the compositor did not start: $(tail -n 20 "$log")"
    local wayland x11
    wayland=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$runtime/env")
    x11=$(sed -n 's/^DISPLAY=//p' "$runtime/env")
    [[ -n $wayland ]] || fail "the compositor named no Wayland socket"
    export WAYLAND_DISPLAY="$runtime/$wayland"
    wait_for 10 test -S "$WAYLAND_DISPLAY" || fail "no Wayland socket at $WAYLAND_DISPLAY"
    if [[ $xwayland == xwayland ]]; then
        [[ -n $x11 ]] || fail "the compositor started no XWayland"
        export DISPLAY=$x11
    else
        unset DISPLAY
    fi
}

# start_session_bus_for_all: a session bus of the test's own that every user may join, for a
# root test whose sway (and its bar) runs as nobody; the program and the test use it too.
start_session_bus_for_all() {
    local folder="$SCRATCH/bus"
    mkdir -p "$folder"
    chmod 755 "$folder"
    chmod 711 "$SCRATCH"
    cat >"$folder/config" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$folder/socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
    dbus-daemon --config-file="$folder/config" --nofork --nopidfile >"$SCRATCH/bus.out" 2>&1 &
    PIDS+=($!)
    wait_for 10 test -S "$folder/socket" || fail "the bus did not start: $(cat "$SCRATCH/bus.out")"
    chmod 777 "$folder/socket"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/socket"
}

# start_sway xwayland|no-xwayland [tray]: sway headless, with or without XWayland; with "tray",
# with a bar at the top whose tray shows the icons of the session bus. sway refuses to run as
# root, so a root test starts it as nobody in a runtime folder of that user's own; the program
# and the input tools stay root and reach its sockets by their full paths.
start_sway() {
    local xwayland=$1 bar=${2:-} runtime="$SCRATCH/sway"
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    local as_user=()
    if [[ $(id -u) -eq 0 ]]; then
        # The scratch folder is root's alone; nobody needs to pass through it to its own.
        chmod 711 "$SCRATCH"
        chown nobody:nogroup "$runtime"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    # XWayland starts with sway, so the access given below is there before the first X client.
    local setting=force
    [[ $xwayland == xwayland ]] || setting=disable
    # The first client writes the environment sway gives its clients. XWayland lets in only
    # the user it runs as; a root test lets root in too, before it says it is ready.
    local admit=""
    [[ $setting == force && ${#as_user[@]} -gt 0 ]] && admit="xhost +si:localuser:root >/dev/null && "
    cat >"$runtime/config" <<CONFIG
xwayland $setting
exec sh -c '${admit}env >$runtime/env.part && mv $runtime/env.part $runtime/env'
CONFIG
    local bus=()
    if [[ $bar == tray ]]; then
        printf 'bar {\n    position top\n    status_command echo\n    tray_output *\n}\n' \
            >>"$runtime/config"
        bus=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
    fi
    chmod 644 "$runtime/config"
    env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${bus[@]}" "${as_user[@]}" \
        sway -c "$runtime/config" >"$SCRATCH/sway.out" 2>&1 &
    PIDS+=($!)
    take_compositor_environment "$runtime" "$xwayland" "$SCRATCH/sway.out"
    SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock)
    export SWAYSOCK
}

# start_kwin: KWin on its virtual output, with XWayland. Its fake-input protocol, which the
# test types through, is kept from clients KWin does not know unless permission checks are off.
start_kwin() {
    local runtime="$SCRATCH/kwin" kwin
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    kwin=$(command -v kwin_wayland)
    # The package gives kwin_wayland a file capability (CAP_SYS_RESOURCE); where that is outside
    # the capability bounding set (containers) the kernel refuses to run it, and a copy without
    # the capability runs the same. KWin loads its Qt platform only into a file of that name.
    if ! "$kwin" --version >/dev/null 2>&1; then
        mkdir -p "$SCRATCH/kwin-copy"
        cp "$kwin" "$SCRATCH/kwin-copy/kwin_wayland"
        kwin="$SCRATCH/kwin-copy/kwin_wayland"
    fi
    cat >"$runtime/first-client" <<CLIENT
#!/bin/sh
env >$runtime/env.part && mv $runtime/env.part $runtime/env
CLIENT
    chmod 755 "$runtime/first-client"
    env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        "$kwin" --virtual --xwayland --no-lockscreen --socket tessaro-kwin \
        "$runtime/first-client" >"$SCRATCH/kwin.out" 2>&1 &
    PIDS+=($!)
    take_compositor_environment "$runtime" xwayland "$SCRATCH/kwin.out"
}

# --- The program inside a compositor's session ------------------------------------------------

# One field of the running copy's `status --json`.
status_field() { "$exe" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }

# start_in_session BACK-END: a copy of the program with a five-minute period and one idle
# minute, started in the session; checks that it answers and took activity from BACK-END.
# Sets $exe and $app.
start_in_session() {
    exe=$(install_copy)
    printf '[Settings]\nMinutes=5\nIdleMinutes=1\n' >"$(dirname "$exe")/settings.ini"
    QT_LOGGING_RULES="tessaro.input.debug=true" start_tessaro "$exe"
    app=$LAST_PID
    answers() { "$exe" status >/dev/null 2>&1; }
    wait_for 30 answers || fail "the program never answered: $(cat "$SCRATCH/tessaro.out")"
    grep -q "input back-end: $1\$" "$SCRATCH/tessaro.out" ||
        fail "the program did not take activity from $1: $(cat "$SCRATCH/tessaro.out")"
}

# counts_while_typing SECONDS COMMAND...: runs COMMAND (one key) every 0.3 s in the background
# for SECONDS; meanwhile the idle read-out stays low (a busy machine may leave a gap of a second
# or two between keys) and the period counts down.
counts_while_typing() {
    local seconds=$1 typist start idle remaining
    shift
    # Stopped by a file rather than a signal: a killed loop would leave its last key, already
    # under way, to arrive after the count of what was typed.
    local stop="$SCRATCH/stop-typing"
    rm -f "$stop"
    # A compositor busy with a loaded machine may turn one connection away; a second refusal
    # in a row is a failure.
    (while [[ ! -e "$stop" ]]; do
        "$@" >/dev/null 2>&1 || { sleep 0.5 && "$@" >/dev/null; } || exit 1
        sleep 0.3
    done) &
    typist=$!
    PIDS+=($typist)
    start=$(status_field remaining_work_seconds)
    for _ in $(seq "$seconds"); do
        sleep 1
        is_running "$typist" || fail "typing failed: $*"
        idle=$(status_field idle_seconds)
        ((idle < 5)) || fail "idle for $idle s while typing: $("$exe" status)"
    done
    touch "$stop"
    wait "$typist" 2>/dev/null || true
    remaining=$(status_field remaining_work_seconds)
    ((remaining <= start - seconds + 5)) ||
        fail "the period did not count down while typing: $start -> $remaining"
}

# Still hands: the idle read-out climbs, and after the idle minute the period starts again.
restarts_when_idle() {
    idle_climbs() { (($(status_field idle_seconds) >= 5)); }
    wait_for 20 idle_climbs || fail "the idle time did not climb without input: $("$exe" status)"
    restarted() { (($(status_field remaining_work_seconds) >= 299 - 3)); }
    wait_for 90 restarted || fail "a minute without input did not restart the period: $("$exe" status)"
}

# --- What sway's tree says ---------------------------------------------------------------------

# One line per window in sway's tree: container id, process id, X window id (0 for a native
# window), focused (1 or 0), floating (1 or 0), then the frame with title bar and borders as
# x y width height, then the title.
sway_windows() {
    swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node, floating=False):
    if "pid" in node:
        rect, deco = node["rect"], node["deco_rect"]
        print(node["id"], node["pid"], node.get("window") or 0, int(node.get("focused", False)),
              int(floating), rect["x"], rect["y"] - deco["height"], rect["width"],
              rect["height"] + deco["height"], node.get("name") or "")
    for child in node.get("nodes", []):
        walk(child, False)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin))'
}

# x y width height of a container's content, the window itself, on the screen.
sway_content_rect() {
    swaymsg -r -t get_tree | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
n = next(n for n in nodes(json.load(sys.stdin)) if n["id"] == int(sys.argv[1]))
r, w = n["rect"], n["window_rect"]
print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])' "$1"
}

# sway_centred CON: the container's content is in the middle of the focused output.
sway_centred() {
    local ox oy ow oh x y w h
    read -r ox oy ow oh < <(sway_output_rect)
    read -r x y w h < <(sway_content_rect "$1")
    (((x - ox) * 2 + w - ow <= 2 && (x - ox) * 2 + w - ow >= -2)) &&
        (((y - oy) * 2 + h - oh <= 2 && (y - oy) * 2 + h - oh >= -2))
}

# The tree's line for a container, or for a process's window of a given X window id.
sway_window_by_con() { sway_windows | awk -v con="$1" '$1 == con'; }
sway_window_by_x11() { sway_windows | awk -v pid="$1" -v id="$2" '$2 == pid && $3 == id'; }
# The process's containers, one id a line.
sway_containers_of() { sway_windows | awk -v pid="$1" '$2 == pid { print $1 }'; }

sway_focused_con() { sway_windows | awk '$4 == 1 { print $1 }'; }
sway_is_focused() { [[ "$(sway_focused_con)" == "$1" ]]; }

# x y width height of the focused workspace's area for windows, and of its output.
sway_work_area() {
    swaymsg -r -t get_workspaces | python3 -c '
import json, sys
r = next(w["rect"] for w in json.load(sys.stdin) if w["focused"])
print(r["x"], r["y"], r["width"], r["height"])'
}
sway_output_rect() {
    swaymsg -r -t get_outputs | python3 -c '
import json, sys
r = next(o["rect"] for o in json.load(sys.stdin) if o.get("focused"))
print(r["x"], r["y"], r["width"], r["height"])'
}

# Types through sway's seat, as the user's keyboard would reach the focused window. wtype hands
# the compositor a keymap of its own first, which XWayland takes up a moment later: without the
# pause the first key is lost (150 ms were enough on an idle machine; a loaded one gets twice).
sway_type() { wtype -s 300 -d 60 "$1"; }
sway_key() { wtype -s 300 -k "$1"; }
