# With German as the user-interface language the tray menu speaks German.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
start_tray_host
export LANGUAGE=de LANG=de_DE.UTF-8
unset LC_ALL
start_tessaro "$exe"
wait_for 10 tray_registered || fail "the tray icon never registered"
sleep 1
labels=$(tray_menu_labels)
expected=$(sed -n 's/^{Exit}//p; s/^{Settings...}//p' "$folder/Languages/German.lang.txt")
[[ -n "$expected" ]] || fail "the German file has no Exit or Settings... entry"
while IFS= read -r caption; do
    grep -qxF -- "$caption" <<<"$labels" || fail "menu lacks '$caption'; it shows: $labels"
done <<<"$expected"
grep -qxF 'Exit' <<<"$labels" && fail "the menu still says Exit"
echo "PASS"
