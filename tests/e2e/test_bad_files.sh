# Hostile surroundings do not stop the program: a settings file of binary junk (kept as it
# is, with the window's keys added), a log whose name is taken by a folder, and no system bus.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
# Junk that does not start with a byte-order mark, so it is read as (broken) UTF-8.
{ printf '#'; head -c 65536 /dev/urandom; } >"$folder/settings.ini"
cp "$folder/settings.ini" "$SCRATCH/settings.before"
mkdir "$folder/Tessaro.log"

DBUS_SYSTEM_BUS_ADDRESS="unix:path=$SCRATCH/no-such-bus" start_tessaro "$exe"
sleep 4
is_running "$LAST_PID" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
[[ -d "$folder/Tessaro.log" ]] || fail "the folder in the log's place was touched"
# The window keeps its place in the file; every byte that was there stays in front of it.
cmp -s -n "$(stat -c %s "$SCRATCH/settings.before")" "$folder/settings.ini" "$SCRATCH/settings.before" ||
    fail "the junk already in the settings file was changed"
# New lines take the file's first line ending, which in junk may be a lone CR.
tr '\r' '\n' <"$folder/settings.ini" | grep -qa '^Left=' || fail "the window's place was not added to the junk file"
grep -q 'Cannot read the event log' "$SCRATCH/tessaro.out" || fail "the log that cannot be read was not reported"
echo "PASS"
