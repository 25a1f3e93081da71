# Shared steps of the end-to-end tests. Each test runs inside with-session.sh, so DISPLAY and
# the buses are its own. Source this file; it sets up a scratch folder that is removed at exit.
set -euo pipefail

: "${TESSARO_BIN_DIR:?set by CTest: the bin folder of the build tree}"
: "${TESSARO_TEST_TOOLS:?set by CTest: where the test helpers are built}"

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-e2e.XXXXXX")
export XDG_CONFIG_HOME="$SCRATCH/config"
export XDG_RUNTIME_DIR="$SCRATCH/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The update check asks the maker's server; these tests stay on the machine, so it is off, as
# the user's switch in the tray menu would leave it.
export XDG_STATE_HOME="$SCRATCH/state"
mkdir -p "$XDG_STATE_HOME/QUELIMA/Tessaro"
printf '[Settings]\nShowUpdate=0\n' >"$XDG_STATE_HOME/QUELIMA/Tessaro/update-check.ini"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$SCRATCH"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Copies the program with its data into a fresh folder; prints the executable's path.
install_copy() {
    local folder="$SCRATCH/${1:-app}"
    mkdir -p "$folder"
    cp -r "$TESSARO_BIN_DIR"/. "$folder"/
    echo "$folder/tessaro"
}

# Starts a copy in the background; its output goes to a file next to the scratch folder.
start_tessaro() {
    local exe=$1
    "$exe" >>"$SCRATCH/tessaro.out" 2>&1 &
    PIDS+=($!)
    LAST_PID=$!
}

# wait_for SECONDS COMMAND...: retries the command until it succeeds.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

line_count() { [[ -f "$1" ]] && grep -c '' "$1" || echo 0; }
log_has_lines() { [[ -f "$1" ]] && (($(grep -c '' "$1") >= $2)); }
is_running() { kill -0 "$1" 2>/dev/null; }

# Starts the stand-in tray on the session bus, so the program's icon registers as a
# StatusNotifierItem that the test can read; must run before the program starts.
start_tray_host() {
    "$TESSARO_TEST_TOOLS/fake_sni_watcher" >"$SCRATCH/tray.out" 2>&1 &
    PIDS+=($!)
    wait_for 10 grep -q ready "$SCRATCH/tray.out" || fail "the stand-in tray did not start"
}

# The bus name of the program's tray item, once it has registered.
tray_item() { sed -n 's/^item //p' "$SCRATCH/tray.out" | tail -n1; }

# The tray icon's tool tip as the panel would show it.
tray_tooltip() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip 2>/dev/null
}

# The labels of the tray menu, one per line.
tray_menu_labels() {
    dbus-send --session --print-reply --dest="$(tray_item)" /MenuBar \
        com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:"label" 2>/dev/null |
        grep -A1 '"label"' | sed -n 's/.*string "\(.*\)"/\1/p' | grep -v '^label$'
}

# Chooses a tray menu item by its label, as a click in the panel's menu does.
tray_menu_click() {
    local id
    id=$(dbus-send --session --print-reply --dest="$(tray_item)" /MenuBar \
        com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:"label" 2>/dev/null |
        awk -v label="$1" '/^ *int32 / { id = $2 }
            index($0, "string \"" label "\"") && !found { print id; found = 1 }')
    [[ -n "$id" ]] || fail "the tray menu has no item '$1'"
    dbus-send --session --print-reply --dest="$(tray_item)" /MenuBar com.canonical.dbusmenu.Event \
        int32:"$id" string:clicked variant:int32:0 uint32:0 >/dev/null
}

# Process ids of the running copies of an executable (restarts are not our children).
copies_of() {
    local link
    for link in /proc/[0-9]*/exe; do
        [[ "$(readlink "$link" 2>/dev/null)" == "$1" ]] && basename "$(dirname "$link")"
    done
    return 0
}

# The program's window, found by its title.
wait_for_window() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
    [[ -n "$id" ]] || fail "no visible window titled $1"
    echo "$id"
}

# x y width height of a window on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

setting_value() { tr -d '\r' <"$1" | sed -n "s/^$2=//p" | head -n1; }
tray_registered() { [[ -n "$(tray_item)" ]]; }
