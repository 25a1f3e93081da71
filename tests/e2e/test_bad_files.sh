# Hostile surroundings do not stop the program: a settings file of binary junk, a log whose
# name is taken by a folder, and no system bus at all.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
head -c 65536 /dev/urandom >"$folder/settings.ini"
cp "$folder/settings.ini" "$SCRATCH/settings.before"
mkdir "$folder/Tessaro.log"

DBUS_SYSTEM_BUS_ADDRESS="unix:path=$SCRATCH/no-such-bus" start_tessaro "$exe"
sleep 4
is_running "$LAST_PID" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
[[ -d "$folder/Tessaro.log" ]] || fail "the folder in the log's place was touched"
cmp -s "$folder/settings.ini" "$SCRATCH/settings.before" || fail "reading changed the settings file"
grep -q 'Cannot write the event log' "$SCRATCH/tessaro.out" || fail "the failed log write was not reported"
echo "PASS"
