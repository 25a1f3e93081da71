# Under sway 1.7 with XWayland an idle inhibitor (a video playing, a presentation) silences
# org_kde_kwin_idle: the compositor says neither "idle" nor "resumed" while it holds. The user
# types into an X window (xmessage), whose input XWayland still passes on: an inhibitor that
# comes on while they type does not keep the period counting once they stop, and one that comes
# on while they pause does not keep them idle once they type again.
source "$(dirname "$0")/lib.sh"
skip_without sway wtype Xwayland setpriv swaymsg xmessage
start_sway xwayland
start_in_session org_kde_kwin_idle
wait_for_window Tessaro >/dev/null

# The window the user types into: an X client, which takes the focus as it opens.
xmessage -geometry +300+300 "a document" >/dev/null 2>&1 &
PIDS+=($!)
typing_into_xmessage() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
sys.exit(0 if any(n.get("focused") and (n.get("window_properties") or {}).get("class") == "Xmessage"
                  for n in nodes(json.load(sys.stdin))) else 1)'
}
wait_for 20 typing_into_xmessage || fail "xmessage did not take the focus: $(swaymsg -t get_tree)"
inhibitor() { swaymsg "[class=\"Xmessage\"] inhibit_idle $1" >/dev/null || fail "swaymsg refused $1"; }

typist=""
# Types a key every 0.3 s in the background, and waits until the program has seen it.
start_typing() {
    (while :; do wtype a >/dev/null || exit 1; sleep 0.3; done) &
    typist=$!
    PIDS+=($typist)
    seen_at_work() { (($(status_field idle_seconds) < 3)); }
    wait_for 10 seen_at_work || fail "typing was not seen ($1): $("$exe" status)"
}
stop_typing() {
    kill "$typist"
    wait "$typist" 2>/dev/null || true
}
# Every second for SECONDS: the idle read-out stays low. Each key is a wtype process of its own,
# and a machine busy with starting every other test may leave a gap of several seconds between
# two; a probe that is blind climbs on past a minute.
stays_at_work() {
    local idle
    for _ in $(seq "$1"); do
        sleep 1
        is_running "$typist" || fail "typing failed"
        idle=$(status_field idle_seconds)
        ((idle < 10)) || fail "idle for $idle s while typing ($2): $("$exe" status)"
    done
}

# The inhibitor comes on while the user types; then their hands rest.
start_typing "at the start"
counting() { (($(status_field remaining_work_seconds) <= 296)); }
wait_for 20 counting || fail "typing did not start the countdown: $("$exe" status)"
inhibitor open
stays_at_work 6 "inhibitor on while typing"
stop_typing
restarts_when_idle

# The inhibitor goes, the user types and pauses long enough for the compositor to call them
# idle, the inhibitor comes on and they type again.
inhibitor none
start_typing "no inhibitor"
stays_at_work 3 "no inhibitor"
stop_typing
sleep 2.5
inhibitor open
start_typing "inhibitor on during a pause"
start=$(status_field remaining_work_seconds)
stays_at_work 20 "inhibitor on during a pause"
stop_typing
remaining=$(status_field remaining_work_seconds)
((remaining <= start - 15)) || fail "the period did not count down while typing: $start -> $remaining"

is_running "$app" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
echo "PASS"
