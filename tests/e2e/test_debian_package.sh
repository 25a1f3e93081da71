# The Debian package from CPack: lintian finds no error, its Depends name the libraries it links
# and those it loads at run time, it installs into a fresh root, the installed program starts
# there and answers on the bus, and removing it leaves nothing behind.
source "$(dirname "$0")/lib.sh"

app_id=example.quelima.Tessaro
build=$(cd "$TESSARO_BIN_DIR/.." && pwd)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$SCRATCH/package" >"$SCRATCH/cpack.log" 2>&1 ||
    { cat "$SCRATCH/cpack.log"; fail "cpack did not make the package"; }
deb=$(ls "$SCRATCH"/package/tessaro_*.deb)
[[ -f "$deb" ]] || fail "no .deb"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$SCRATCH/lintian.log" 2>&1 ||
    { cat "$SCRATCH/lintian.log"; fail "lintian reported errors"; }

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6dbus6 libqt6multimedia6 libx11-6 libxi6 libcurl4 libqt6sql6-sqlite \
    libqt6charts6 gstreamer1.0-plugins-good fonts-dejavu-core fonts-wqy-microhei; do
    grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

# A fresh root of dpkg's own, so this machine's package database stays untouched. The
# dependencies are this machine's, hence --force-depends.
root="$SCRATCH/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
as_user=()
(($(id -u) == 0)) || as_user=(--force-not-root)
dpkg --root="$root" "${as_user[@]}" --force-depends -i "$deb" >"$SCRATCH/dpkg.log" 2>&1 ||
    { cat "$SCRATCH/dpkg.log"; fail "dpkg could not install the package"; }
for file in usr/bin/tessaro usr/share/tessaro/break.wav "usr/share/applications/$app_id.desktop" \
    "usr/share/icons/hicolor/48x48/apps/$app_id.png" "usr/share/metainfo/$app_id.metainfo.xml" \
    usr/share/man/man1/tessaro.1.gz usr/share/doc/tessaro/copyright usr/lib/tessaro/modules/libtessaro-statistics.so \
    "etc/xdg/autostart/$app_id.desktop"; do
    [[ -f "$root/$file" ]] || fail "the package did not install /$file"
done
grep -qx "/etc/xdg/autostart/$app_id.desktop" "$root/var/lib/dpkg/info/tessaro.conffiles" ||
    fail "the login entry is no conffile"

start_tessaro "$root/usr/bin/tessaro"
wait_for_window Tessaro >/dev/null
answers() { "$root/usr/bin/tessaro" status >/dev/null 2>&1; }
wait_for 30 answers || fail "the installed program does not answer on the bus"
[[ -f "$XDG_CONFIG_HOME/QUELIMA/Tessaro/Tessaro.log" ]] || fail "no log in the per-user folder"
"$root/usr/bin/tessaro" quit || fail "quit failed"
wait_for 10 bash -c "! kill -0 $LAST_PID 2>/dev/null" || fail "the installed program did not end"

dpkg --root="$root" "${as_user[@]}" --purge tessaro >>"$SCRATCH/dpkg.log" 2>&1 ||
    { cat "$SCRATCH/dpkg.log"; fail "dpkg could not remove the package"; }
left=$(cd "$root" && find . -path ./var -prune -o -type f -print)
[[ -z "$left" ]] || fail "files left after removal: $left"
echo "PASS"
