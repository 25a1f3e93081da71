# A panel whose tray takes StatusNotifierItems starts after the program, which found no tray at
# all: the icon comes to that tray with its menu, and the window leaves the taskbar.
source "$(dirname "$0")/lib.sh"

start_desktop openbox-notray
exe=$(install_copy)
start_tessaro "$exe"
window=$(wait_for_window Tessaro)
keeps_taskbar_entry() { ! has_state "$window" _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 10 keeps_taskbar_entry || fail "without a tray the window must keep its taskbar entry"

start_tray_host
wait_for 15 tray_registered || fail "the icon never came to the tray that started later"
tray_menu_labels | grep -qx "Exit" || fail "the tray icon has no menu: $(tray_menu_labels)"
skips_taskbar() { has_state "$window" _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 10 skips_taskbar || fail "with a tray the window stays in the taskbar: $(net_wm_state "$window")"
echo "PASS"
