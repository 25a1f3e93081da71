# A full disk loses nothing: the settings file and the log keep every byte while the window is
# moved and the tray's Stay on Top is used, and the failed writes are reported. As root the
# program's folder is a small tmpfs filled to the last byte; without the right to mount, the
# kernel's file size limit makes the same writes fail.
source "$(dirname "$0")/lib.sh"

disk="$SCRATCH/disk"
mkdir -p "$disk"
mounted=0
# Room for the program's copy (a sanitizer build is larger) and a little more, which is filled.
disk_mib=$(($(du -sm "$TESSARO_BIN_DIR" | cut -f1) + 16))
if [[ $(id -u) -eq 0 ]] && mount -t tmpfs -o size=${disk_mib}m tmpfs "$disk" 2>/dev/null; then
    mounted=1
    unmount_disk() {
        local pid
        for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
        for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
        umount -l "$disk" 2>/dev/null || true
        e2e_cleanup
    }
    trap unmount_disk EXIT
fi
exe=$(install_copy disk/app)
folder=$(dirname "$exe")
settings="$folder/settings.ini"
log="$folder/Tessaro.log"

printf '[Settings]\r\nMinutes=25\r\nIdleMinutes=4\r\nShowIdleTime=ON\r\nScreenSnap=\r\nStayOnTop=OFF\r\nLeft=1000\r\nTop=500\r\nWidth=265\r\nHeight=85\r\n' >"$settings"
# A log that fills its last page exactly, so even one more line needs space the disk lacks.
line=$'12/14/2026 10:43:44 AM> Software started.\r\n'
: >"$log"
while (($(stat -c %s "$log") + ${#line} <= 4096)); do printf '%s' "$line" >>"$log"; done
head -c $((4096 - $(stat -c %s "$log") - 2)) /dev/zero | tr '\0' 'x' >>"$log"
printf '\r\n' >>"$log"
cp "$settings" "$SCRATCH/settings.before"
cp "$log" "$SCRATCH/log.before"

start_tray_host
if ((mounted)); then
    cat /dev/zero >"$disk/filler" 2>/dev/null || true
    start_tessaro "$exe"
else
    # A new file may take one byte, an old one nothing.
    (trap '' XFSZ; ulimit -f 1; exec "$exe") >>"$SCRATCH/tessaro.out" 2>&1 &
    PIDS+=($!)
    LAST_PID=$!
fi
window=$(wait_for_window Tessaro)
sleep 0.5
read -r x y w h < <(window_geometry "$window")
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
xdotool mousedown 1
for _ in 1 2 3; do xdotool mousemove_relative -- -40 -30; sleep 0.05; done
xdotool mouseup 1
# A write whose failure reaches the user: the tray's Stay on Top.
wait_for 10 tray_registered || fail "no tray item"
tray_menu_click "Stay on Top"
wait_for 10 grep -q "Unable to write to $settings" "$SCRATCH/tessaro.out" ||
    fail "the failed settings write was not reported: $(cat "$SCRATCH/tessaro.out")"

is_running "$LAST_PID" || fail "the program ended: $(cat "$SCRATCH/tessaro.out")"
cmp -s "$settings" "$SCRATCH/settings.before" || fail "settings.ini changed on a full disk: $(cat -A "$settings")"
cmp -s "$log" "$SCRATCH/log.before" || fail "the log changed on a full disk: $(tail -c 300 "$log" | cat -A)"
grep -q 'Cannot write the event log' "$SCRATCH/tessaro.out" || fail "the failed log write was not reported"
echo "checked with $( ((mounted)) && echo 'a full tmpfs' || echo 'the file size limit')"
echo "PASS"
