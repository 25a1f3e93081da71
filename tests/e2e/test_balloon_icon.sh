# While a balloon shows, the panel draws the tray item's attention icon in place of its icon:
# that must be the bell, not a theme's information icon.
source "$(dirname "$0")/lib.sh"

start_tray_host
exe=$(install_copy)
start_tessaro "$exe"
wait_for_window Tessaro >/dev/null
wait_for 10 tray_registered || fail "the tray icon never registered"

item_property() {
    dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:"$1" |
        tail -n +2
}

# A left click on the icon hides the window with the "Still Here" balloon.
dbus-send --session --print-reply --dest="$(tray_item)" /StatusNotifierItem \
    org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
needs_attention() { item_property Status | grep -q NeedsAttention; }
wait_for 3 needs_attention || fail "no balloon: the item's status is $(item_property Status)"
name=$(item_property AttentionIconName | sed -n 's/.*string "\(.*\)"/\1/p')
[[ -z "$name" ]] || fail "the balloon shows the theme icon '$name'"
[[ "$(item_property AttentionIconPixmap)" == "$(item_property IconPixmap)" ]] ||
    fail "the balloon's icon is not the tray's bell"
echo "PASS"
