# With chk.tmp already beside the program, log and settings go to the per-user folder and
# nothing new appears beside the program.
source "$(dirname "$0")/lib.sh"

exe=$(install_copy)
folder=$(dirname "$exe")
touch "$folder/chk.tmp"
before=$(ls -A "$folder")
per_user="$XDG_CONFIG_HOME/QUELIMA/Tessaro"

start_tessaro "$exe"
wait_for 10 log_has_lines "$per_user/Tessaro.log" 1 || fail "no log in $per_user"
sleep 1.5
is_running "$LAST_PID" || fail "the program ended by itself"
tr -d '\r' <"$per_user/Tessaro.log" | grep -q '> Software started\.$' || fail "wrong log line"
[[ "$(ls -A "$folder")" == "$before" ]] || fail "files changed beside the program"
echo "PASS"
