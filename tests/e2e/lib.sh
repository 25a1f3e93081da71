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
    # In a sanitizer build the program's reports land in its output files here, which are
    # removed below and whose exit status nobody reads: a report fails the test instead.
    local reports report
    reports=$(grep -rlE 'SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$SCRATCH" 2>/dev/null || true)
    if [[ -n $reports ]]; then
        echo "FAIL: sanitizer report in the output of a program under test:" >&2
        while IFS= read -r report; do cat "$report" >&2; done <<<"$reports"
        rm -rf "$SCRATCH"
        exit 1
    fi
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

# Right-clicks where the pointer is and waits until the program's menu is on the screen: the
# first menu of a run draws its icons, which on a loaded machine takes longer than a fixed pause.
visible_window_count() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -c '' || true; }
menu_opened_over() { (($(visible_window_count "$LAST_PID") > $1)); }
open_menu_here() {
    local before
    before=$(visible_window_count "$LAST_PID")
    xdotool click 3
    wait_for 10 menu_opened_over "$before" || fail "the right-click menu did not open"
    sleep 0.2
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

# The bus name of the program's tray item, once it has registered: with the stand-in tray as it
# reports it, with a panel's own tray as its watcher lists it.
tray_item() {
    if [[ -f "$SCRATCH/tray.out" ]]; then
        sed -n 's/^item //p' "$SCRATCH/tray.out" | tail -n1
    else
        dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
            /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
            string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems 2>/dev/null |
            sed -n 's/^ *string "\([^"/]*\).*/\1/p' | tail -n1
    fi
}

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

# The running copy of "$exe" answers on the session bus.
copy_answers() { "$exe" status >/dev/null 2>&1; }

setting_value() { tr -d '\r' <"$1" | sed -n "s/^$2=//p" | head -n1; }
tray_registered() { [[ -n "$(tray_item)" ]]; }

# --- A real desktop: window manager, panel, and what they report -------------------------------

# start_desktop openbox|openbox-notray|xfwm4: starts a window manager and its panel on this
# display (openbox with tint2, whose tray is the XEmbed kind; openbox-notray with a tint2 that
# has no tray; xfwm4 with xfce4-panel, whose tray takes StatusNotifierItems) and waits until the
# manager manages windows and the panel has taken its strip off the work area.
start_desktop() {
    local kind=$1
    case "$kind" in
        openbox | openbox-notray)
            openbox --sm-disable >"$SCRATCH/wm.out" 2>&1 &
            PIDS+=($!)
            wait_for 10 wm_running || fail "openbox did not start: $(cat "$SCRATCH/wm.out")"
            local rc=/etc/xdg/tint2/tint2rc
            if [[ "$kind" == openbox-notray ]]; then
                sed 's/^panel_items = .*/panel_items = LTC/' /etc/xdg/tint2/tint2rc >"$SCRATCH/tint2rc"
                rc=$SCRATCH/tint2rc
            fi
            tint2 -c "$rc" >"$SCRATCH/panel.out" 2>&1 &
            PIDS+=($!)
            ;;
        xfwm4)
            # The panel asks how to set itself up unless it finds a configuration.
            local channels="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
            mkdir -p "$channels"
            cp /etc/xdg/xfce4/panel/default.xml "$channels/xfce4-panel.xml"
            xfwm4 --compositor=off >"$SCRATCH/wm.out" 2>&1 &
            PIDS+=($!)
            wait_for 20 wm_running || fail "xfwm4 did not start: $(cat "$SCRATCH/wm.out")"
            xfce4-panel >"$SCRATCH/panel.out" 2>&1 &
            PIDS+=($!)
            ;;
        *) fail "unknown desktop $kind" ;;
    esac
    wait_for 20 panel_strut_taken || fail "the panel did not start: $(cat "$SCRATCH/panel.out")"
    # tint2 takes its strip before its tray is ready; a program started in between finds no tray
    # and shows its messages in windows of their own, which a loaded machine made happen.
    if [[ "$kind" == openbox ]]; then
        wait_for 20 xembed_tray_ready || fail "the panel's tray did not start: $(cat "$SCRATCH/panel.out")"
    fi
    if [[ "$kind" == xfwm4 ]]; then
        wait_for 20 bus_name_taken org.kde.StatusNotifierWatcher ||
            fail "the panel's tray did not start: $(cat "$SCRATCH/panel.out")"
    fi
}

# An XEmbed tray owns the selection _NET_SYSTEM_TRAY_S0 of the first screen; asked through libX11,
# as no command of x11-utils tells a selection's owner.
xembed_tray_ready() {
    python3 - <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
owner = display and x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0))
sys.exit(0 if owner else 1)
PY
}

bus_name_taken() {
    dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:"$1" 2>/dev/null | grep -q 'boolean true'
}

# The window manager has announced itself on the root window.
wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# x y width height of the first desktop's work area.
work_area() {
    xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.* = //p' | tr -d ',' | awk '{ print $1, $2, $3, $4 }'
}

panel_strut_taken() {
    local x y w h sw sh
    read -r x y w h < <(work_area) || return 1
    read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
    [[ -n "$h" ]] && ((w * h < sw * sh))
}

# Window ids in the decimal form xdotool prints.
decimal_id() { printf '%d\n' "$1"; }

# The window that has the keyboard focus, as the window manager reports it (0 when none).
active_window() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    decimal_id "${id:-0}"
}

is_active() { [[ "$(active_window)" == "$1" ]]; }

# The _NET_WM_STATE atoms of a window, one per line.
net_wm_state() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.* = //p' | tr ',' '\n' | tr -d ' '
}
has_state() { net_wm_state "$1" | grep -qx "$2"; }

# On every workspace and out of the taskbar and the pager: the time-left window's place in a
# desktop with a tray.
in_every_workspace_out_of_taskbar() {
    [[ "$(wm_desktop "$1")" == 4294967295 ]] &&
        has_state "$1" _NET_WM_STATE_SKIP_TASKBAR &&
        has_state "$1" _NET_WM_STATE_SKIP_PAGER
}

# expect_stay_on_top_keeps_window_hints on|off...: turns Stay on Top on or off from the tray
# menu, once per word, and checks that the time-left window ($window, found again each time)
# keeps its place in the desktop, also a second later.
expect_stay_on_top_keeps_window_hints() {
    local toggle
    for toggle in "$@"; do
        tray_menu_click "Stay on Top"
        window=$(wait_for_window Tessaro)
        wait_for 5 in_every_workspace_out_of_taskbar "$window" ||
            fail "Stay on Top $toggle: on workspace $(wm_desktop "$window"), $(net_wm_state "$window")"
        sleep 1
        in_every_workspace_out_of_taskbar "$window" ||
            fail "Stay on Top $toggle, a second later: workspace $(wm_desktop "$window"), $(net_wm_state "$window")"
    done
}

# left right top bottom of the frame the window manager put around a window.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ','
}
has_frame_extents() { [[ -n "$(frame_extents "$1")" ]]; }

# x y width height of a window with its frame.
frame_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(window_geometry "$1")
    read -r left right top bottom < <(frame_extents "$1")
    echo $((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))
}

# click_to_focus WINDOW: clicks into the upper third of a window, as a user gives it the keyboard,
# and waits until the window manager reports it active. Under a heavy load xfwm4 now and then
# lets a click on an unfocused window pass without focusing it (the pointer on the window, the
# window unmoved, no window active at all); a user clicks again, and so does this, up to three
# times, then fails with what the window manager reports.
click_to_focus() {
    local window=$1 x y w h attempt
    read -r x y w h < <(window_geometry "$window")
    for attempt in 1 2 3; do
        xdotool mousemove --sync $((x + w / 2)) $((y + h / 3)) click 1
        wait_for 5 is_active "$window" && return 0
        echo "click $attempt at $((x + w / 2)) $((y + h / 3)) did not focus $window: active $(active_window), pointer $(xdotool getmouselocation)" >&2
    done
    fail "three clicks did not give $window the focus: geometry $(window_geometry "$window") (was $x $y $w $h), active $(active_window), state $(net_wm_state "$window" | tr '\n' ' ')"
}

# Normal, Iconic or Withdrawn, from the ICCCM state the window manager keeps.
wm_state() {
    xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'
}

# The workspace a window is on; 4294967295 means all of them.
wm_desktop() {
    xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | sed -n 's/.* = //p'
}

# Starts an xterm that writes every key it receives to a file at once; prints its window id.
TYPED="$SCRATCH/typed.txt"
start_typing_target() {
    : >"$TYPED"
    xterm -T typing-target -geometry 100x30+100+100 \
        -e sh -c "stty -icanon -echo; exec cat >'$TYPED'" >/dev/null 2>&1 &
    PIDS+=($!)
    wait_for_window typing-target
}

# Types into the typing target as a user would, after clicking it.
type_text() { xdotool type --delay 60 "$1"; }
typed_text() { cat "$TYPED"; }

# --- Wayland compositors: start_sway, start_kwin ---------------------------------------------
source "$(dirname "${BASH_SOURCE[0]}")/compositors.sh"
