#!/usr/bin/env bash
# Captures the sway trees of the full-screen reading from a real headless sway with two native
# terminals: none full screen, the focused one full screen, a container full screen with the
# focus inside, and a full-screen container on one workspace with the focus on another. Trimmed
# to the fields the reading and the reader look at. Usage: tests/data/hold/capture-sway.sh
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)
SCRATCH=$(mktemp -d)
PIDS=()
trap 'kill "${PIDS[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$SCRATCH"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 20))); do "$@" && return 0; sleep 0.05; done
    return 1
}
source "$out/../../e2e/compositors.sh"
start_sway no-xwayland
terminal() {
    XDG_RUNTIME_DIR="$SCRATCH/sway" weston-terminal >/dev/null 2>&1 &
    PIDS+=($!)
}
ask() { swaymsg "$@" >/dev/null && sleep 0.4; }
tree() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def trim(node):
    kept = {k: node[k] for k in ("id", "type", "name", "focused", "fullscreen_mode", "app_id")
            if k in node}
    for children in ("nodes", "floating_nodes"):
        kept[children] = [trim(child) for child in node.get(children, [])]
    return kept
json.dump(trim(json.load(sys.stdin)), sys.stdout, indent=1)
print()' >"$out/$1"
}
terminal
terminal
sleep 1.5
tree sway-two-windows.json
ask fullscreen enable
tree sway-full-screen.json
ask fullscreen disable
ask layout tabbed
ask focus parent
ask fullscreen enable
ask focus child
tree sway-full-screen-container.json
ask workspace 2
terminal
sleep 1
tree sway-full-screen-elsewhere.json
