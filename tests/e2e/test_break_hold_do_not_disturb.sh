# A break that falls due while the desktop's Do-Not-Disturb is on waits: on a KDE Plasma desktop
# (XDG_CURRENT_DESKTOP=KDE) the notification server's Inhibited property says so, here from the
# stand-in server as a presentation program inhibits it; once it is lifted the alert opens some 10
# seconds later.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/hold_session.sh"

export XDG_CURRENT_DESKTOP=KDE
"$TESSARO_TEST_TOOLS/fake_notifications" --capabilities body,actions >"$SCRATCH/notifications.out" 2>&1 &
PIDS+=($!)
wait_for 5 grep -q '^ready' "$SCRATCH/notifications.out" || fail "the stand-in server did not start"
# dbus-send cannot send the empty dictionary of hints; gdbus can.
cookie=$(gdbus call --session --dest org.freedesktop.Notifications \
    --object-path /org/freedesktop/Notifications --method org.freedesktop.Notifications.Inhibit \
    org.example.Slides Presenting '{}' | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
[[ -n "$cookie" ]] || fail "the stand-in server did not take the inhibition"

start_holding_copy DoNotDisturb
expect_held_by do-not-disturb
dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.Notifications.UnInhibit uint32:"$cookie" >/dev/null
expect_alert_after_hold
echo "PASS"
