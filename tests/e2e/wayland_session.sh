# Steps shared by the end-to-end tests of a Wayland session whose compositor offers no idle
# protocol. Source after lib.sh.

# Starts a headless weston, which offers neither idle protocol, on a socket of its own, and
# points the program at it. The program's windows still go to the test's X server.
start_weston() {
    local socket="tessaro-weston-$$"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
        >"$SCRATCH/weston.out" 2>&1 &
    PIDS+=($!)
    wait_for 20 test -S "$XDG_RUNTIME_DIR/$socket" ||
        fail "weston did not start: $(cat "$SCRATCH/weston.out")"
    export WAYLAND_DISPLAY=$socket
    export QT_QPA_PLATFORM=xcb
}

# Starts the stand-in tray and the stand-in notification server, which prints every balloon.
start_tray_with_balloons() {
    start_tray_host
    "$TESSARO_TEST_TOOLS/fake_notifications" >"$SCRATCH/balloons.out" 2>&1 &
    PIDS+=($!)
    wait_for 10 grep -q ready "$SCRATCH/balloons.out" ||
        fail "the stand-in notification server did not start"
}

unseen_input_balloons() { grep -c 'notify .*cannot follow your activity' "$SCRATCH/balloons.out" || true; }

# status_field NAME: one field of the running copy's status.
status_field() {
    "$EXE" status --json | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"
}
status_ok() { "$EXE" status >/dev/null 2>&1; }
