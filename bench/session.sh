# Sourced by the bench scripts: a scratch folder, and a private X server, session bus and
# PulseAudio server of the run's own, all stopped and removed when the script ends.
#
#   bench_begin NAME          scratch folder in $work, cleanup on exit ($pids are killed)
#   bench_start_display       Xvfb on a display it picks itself; exports DISPLAY
#   bench_start_bus           a session bus that also stands in for the system bus
#   bench_start_pulse         PulseAudio with a null sink; exports PULSE_SERVER
#   bench_private_folders     per-run config and runtime folders; the program copied to $work/app
#   bench_account PID         from now on cpu_ns counts the process in a CPU accounting group
#                             of its own (threads that end and children it starts included)
#   cpu_ns PID                CPU time in nanoseconds of a process: its accounting group's
#                             total after bench_account, else the sum over its live threads
#   cpu_ticks_ns PID          the same from /proc/PID/stat's utime + stime: 10 ms ticks, but
#                             with ended threads; a cross-check of cpu_ns

bench_begin() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-$1.XXXXXX")
    pids=()
    trap bench_cleanup EXIT
}

# A script may define bench_before_cleanup to undo what it did to the session (a held key).
bench_cleanup() {
    if declare -F bench_before_cleanup >/dev/null; then bench_before_cleanup || true; fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    local group
    for group in "${cpu_groups[@]}"; do rmdir "$group" 2>/dev/null || true; done
    rm -rf "$work"
}

bench_start_display() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    pids+=("$xvfb")
    until [[ -s "$work/display" ]]; do sleep 0.05; done
    export DISPLAY=":$(head -n1 "$work/display")"
}

bench_start_bus() {
    dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" 2>/dev/null &
    pids+=($!)
    until [[ -s "$work/bus" ]]; do sleep 0.05; done
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
}

bench_start_pulse() {
    mkdir -p "$work/pulse"
    HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse/run" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=error \
        --load="module-null-sink sink_name=bench_null" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
        2>/dev/null &
    pids+=($!)
    until [[ -S "$work/pulse/native" ]]; do sleep 0.05; done
    export PULSE_SERVER="unix:$work/pulse/native"
}

bench_private_folders() {
    export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/app"
    chmod 700 "$XDG_RUNTIME_DIR"
    cp -r "$binary_dir"/. "$work/app/"
}

# The kernel's CPU accounting groups (cgroup v1 cpuacct, or v2 with cpu.stat) add up every
# thread's time in nanoseconds, also of threads that ended within the window, which a sum over
# /proc/PID/task cannot see. Without a writable hierarchy (not root, a container) the sum over
# the live threads stands in.
declare -A cpu_groups=()
bench_account() {
    local pid=$1 root group
    for root in /sys/fs/cgroup/cpuacct /sys/fs/cgroup/cpu,cpuacct /sys/fs/cgroup/unified /sys/fs/cgroup; do
        [[ -w "$root" && ( -e "$root/cpuacct.usage" || -e "$root/cgroup.subtree_control" ) ]] || continue
        group="$root/tessaro-bench-$$-$pid"
        mkdir -p "$group" 2>/dev/null || continue
        if echo "$pid" >"$group/cgroup.procs" 2>/dev/null; then
            cpu_groups[$pid]=$group
            return 0
        fi
        rmdir "$group" 2>/dev/null || true
    done
    echo "note: no CPU accounting group for $pid; counting its live threads only" >&2
}

cpu_ns() {
    local group=${cpu_groups[$1]:-}
    if [[ -n "$group" && -r "$group/cpuacct.usage" ]]; then
        cat "$group/cpuacct.usage"
        return
    elif [[ -n "$group" && -r "$group/cpu.stat" ]]; then
        awk '/^usage_usec / { print $2 * 1000 }' "$group/cpu.stat"
        return
    fi
    local total=0 task value
    for task in /proc/"$1"/task/*; do
        read -r value _ <"$task/schedstat" 2>/dev/null || continue
        total=$((total + value))
    done
    echo "$total"
}

cpu_ticks_ns() {
    local ticks
    ticks=$(getconf CLK_TCK)
    # The command name in parentheses may hold spaces: fields are counted after it.
    sed 's/.*) //' /proc/"$1"/stat | awk -v hz="$ticks" '{ printf "%.0f", ($12 + $13) * 1e9 / hz }'
}
