# Under sway without XWayland the windows are native Wayland windows (what the X window manager
# and the active-window probe ask of X has no display to go to): the program starts, shows its
# window, counts down while the user types and answers on the bus.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype setpriv swaymsg
start_sway no-xwayland
# As a Wayland login sets it; Qt then picks its Wayland platform.
export XDG_SESSION_TYPE=wayland
start_in_session org_kde_kwin_idle

native_window() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
sys.exit(0 if any(n.get("name") == "Tessaro" and n.get("shell") == "xdg_shell"
                  for n in nodes(json.load(sys.stdin))) else 1)'
}
wait_for 20 native_window || fail "no native window titled Tessaro: $(swaymsg -t get_tree)"

counts_while_typing 10 wtype a

# Bringing the window back asks X for what Wayland does not offer a client; the program keeps
# running.
"$exe" show >/dev/null || fail "show failed"
sleep 2
is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
