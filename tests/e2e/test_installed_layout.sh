# An installed program (bin/ beside share/tessaro/) keeps settings and log in the per-user
# folder even when its bin folder is writable, as it is for root. The install holds the menu
# entry, the icons, the AppStream record and the manual page, each named after the application
# id and accepted by its validator, and no developer tools; the Statistics window opens from its
# module in the library folder.
source "$(dirname "$0")/lib.sh"

app_id=example.quelima.Tessaro
prefix="$SCRATCH/usr"
cmake --install "$TESSARO_BIN_DIR/.." --prefix "$prefix" >/dev/null
[[ -x "$prefix/bin/tessaro" ]] || fail "no bin/tessaro"
[[ -f "$prefix/share/tessaro/license.txt" ]] || fail "no data in share/tessaro"
[[ -f "$prefix/share/tessaro/break.wav" ]] || fail "no break.wav in share/tessaro"
[[ -f "$prefix/share/tessaro/Languages/LanguageCodes.csv" ]] || fail "no languages in share/tessaro"
[[ ! -e "$prefix/bin/license.txt" ]] || fail "data installed beside the binary"
[[ -x "$prefix/libexec/tessaro/tessaro-helper" ]] || fail "no libexec/tessaro/tessaro-helper"
module=$(find "$prefix" -name libtessaro-statistics.so)
[[ "$module" == "$prefix"/lib*/tessaro/modules/libtessaro-statistics.so ]] ||
    fail "the Statistics window's module is not in the library folder: '$module'"
[[ -z "$(find "$prefix" -name '*.sh' -o -name '*.scd' -o -name 'tools')" ]] ||
    fail "developer files installed: $(find "$prefix" -name '*.sh' -o -name '*.scd' -o -name tools)"
[[ -z "$(find "$TESSARO_BIN_DIR" -name '*.sh' -o -name 'tools')" ]] ||
    fail "developer files in the build's bin folder"
[[ ! -e "$prefix/etc" && ! -e "$prefix/../etc" ]] || fail "a plain install wrote the login entry"

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[[ -f "$desktop" ]] || fail "no desktop entry"
[[ -f "$metainfo" ]] || fail "no AppStream record"
[[ -f "$prefix/share/man/man1/tessaro.1.gz" ]] || fail "no manual page"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the AppStream record"
appstreamcli validate-tree --no-net "$prefix/.." >"$SCRATCH/tree" 2>&1 ||
    { cat "$SCRATCH/tree"; fail "appstreamcli refused the installed tree"; }
grep -qx "Icon=$app_id" "$desktop" || fail "the entry names another icon"
grep -qx "Exec=tessaro show" "$desktop" || fail "the entry has no action to show the running copy"
man -l "$prefix/share/man/man1/tessaro.1.gz" 2>/dev/null | grep -q 'tessaro - break reminder' ||
    zcat "$prefix/share/man/man1/tessaro.1.gz" | grep -q '^tessaro \\- break reminder' ||
    fail "the manual page has no name line"

# Every size of the hicolor theme, at its own size, and the scalable drawing.
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$1"; }
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [[ -f "$icon" ]] || fail "no ${size}px icon"
    [[ "$(png_size "$icon")" == "$size $size" ]] || fail "the ${size}px icon is $(png_size "$icon")"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
python3 -c "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])" "$svg" ||
    fail "the scalable icon is no well-formed SVG"
# The icons are made at build time; the same build makes them again byte for byte.
"$TESSARO_BIN_DIR/../tools/tessaro_make_icons" "$SCRATCH/icons" "$app_id"
diff -r "$SCRATCH/icons" "$prefix/share/icons/hicolor" || fail "the icons came out different"

# The login entry comes only on request, as the package asks for it; DESTDIR keeps it out of
# this machine's own /etc.
DESTDIR="$SCRATCH/root" cmake --install "$TESSARO_BIN_DIR/.." --component autostart >/dev/null
autostart="$SCRATCH/root/etc/xdg/autostart/$app_id.desktop"
[[ -f "$autostart" ]] || fail "no login entry in the autostart component"
desktop-file-validate "$autostart" || fail "desktop-file-validate refused the login entry"
grep -qx "Exec=tessaro" "$autostart" || fail "the login entry starts something else"

start_tessaro "$prefix/bin/tessaro"
per_user="$XDG_CONFIG_HOME/QUELIMA/Tessaro"
wait_for 10 log_has_lines "$per_user/Tessaro.log" 1 || fail "no log in $per_user"
sleep 1
is_running "$LAST_PID" || fail "the program ended"
# The Statistics window comes from the module in the library folder, not from beside the binary.
wait_for 30 bash -c '"$0" status >/dev/null 2>&1' "$prefix/bin/tessaro" ||
    fail "the installed program does not answer on the bus"
"$prefix/bin/tessaro" stats --show || fail "stats --show failed"
wait_for_window Statistics >/dev/null
grep -q "$module" "/proc/$LAST_PID/maps" || fail "the window opened without the installed module"
[[ "$(ls -A "$prefix/bin")" == "tessaro" ]] || fail "files appeared in bin: $(ls -A "$prefix/bin")"
echo "PASS"
