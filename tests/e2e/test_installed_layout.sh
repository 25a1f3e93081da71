# An installed program (bin/ beside share/tessaro/) keeps settings and log in the per-user
# folder even when its bin folder is writable, as it is for root.
source "$(dirname "$0")/lib.sh"

prefix="$SCRATCH/usr"
cmake --install "$TESSARO_BIN_DIR/.." --prefix "$prefix" >/dev/null
[[ -x "$prefix/bin/tessaro" ]] || fail "no bin/tessaro"
[[ -f "$prefix/share/tessaro/license.txt" ]] || fail "no data in share/tessaro"
[[ ! -e "$prefix/bin/license.txt" ]] || fail "data installed beside the binary"
[[ -x "$prefix/libexec/tessaro/tessaro-helper" ]] || fail "no libexec/tessaro/tessaro-helper"

start_tessaro "$prefix/bin/tessaro"
per_user="$XDG_CONFIG_HOME/QUELIMA/Tessaro"
wait_for 10 log_has_lines "$per_user/Tessaro.log" 1 || fail "no log in $per_user"
sleep 1
is_running "$LAST_PID" || fail "the program ended"
[[ "$(ls -A "$prefix/bin")" == "tessaro" ]] || fail "files appeared in bin: $(ls -A "$prefix/bin")"
echo "PASS"
