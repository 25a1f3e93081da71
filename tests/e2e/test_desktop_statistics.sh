# The Statistics window under openbox and tint2, opened by `tessaro stats --show` over a week of
# history in the portable folder: its module is loaded only then, the window shows with a
# sensible size and something drawn in it, a second request raises the same window, and closing
# it leaves the program running. STATISTICS_LOOKS ("en:96 de:96 en:192": language and Xft.dpi)
# repeats it per look; the screenshots go to $TESSARO_SCREENSHOT_DIR when it is set.
source "$(dirname "$0")/lib.sh"
shots=${TESSARO_SCREENSHOT_DIR:-$SCRATCH}
mkdir -p "$shots"

start_desktop openbox

maps_module() { grep -q libtessaro-statistics "/proc/$1/maps"; }
maps_charts() { grep -q libQt6Charts "/proc/$1/maps"; }
statistics_windows() { xdotool search --onlyvisible --name '^(Statistics|Statistik)$' 2>/dev/null | grep -c '' || true; }
one_window() { (($(statistics_windows) == 1)); }
no_window() { (($(statistics_windows) == 0)); }

for look in ${STATISTICS_LOOKS:-en:96}; do
    language=${look%%:*}
    dpi=${look##*:}
    echo "Xft.dpi: $dpi" | xrdb -merge
    exe=$(install_copy "app-$language-$dpi")
    folder=$(dirname "$exe")
    python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[2]).executescript(open(sys.argv[1]).read())' \
        "$(dirname "$0")/../data/history-fixture.sql" "$folder/history.sqlite"
    title=Statistics
    if [[ "$language" == de ]]; then
        printf '[Settings]\nLanguageFile=German.lang.txt\n' >"$folder/settings.ini"
        title=Statistik
    fi
    start_tessaro "$exe"
    app=$LAST_PID
    wait_for_window Tessaro >/dev/null
    wait_for 30 copy_answers || fail "the running copy never answered"
    ! maps_charts "$app" || fail "Qt Charts is mapped before the window was asked for"

    "$exe" stats --show || fail "stats --show failed"
    window=$(wait_for_window "$title")
    maps_module "$app" || fail "the window opened without its module"
    read -r x y w h < <(window_geometry "$window")
    # A table of eight columns and a chart beside the privacy settings: not a sliver, and within
    # the 1920x1080 screen.
    ((w >= 500 * dpi / 96 && h >= 400 * dpi / 96 && w <= 1920 && h <= 1080)) ||
        fail "$look: the window is ${w}x${h}"
    # Each page drawn: the table, the bars and today's timeline, reached from the first range
    # button with Tab (to the page tabs) and Right, then the bars of the last 30 days. Grabbed in
    # device pixels, as xwininfo measures.
    xdotool windowfocus --sync "$window"
    for page in table bars timeline month; do
        if [[ "$page" == bars ]]; then xdotool key Tab Right; fi
        if [[ "$page" == timeline ]]; then xdotool key Right; fi
        # Back to the bars, then from the range buttons to the last 30 days.
        if [[ "$page" == month ]]; then xdotool key Left shift+Tab Right Right; fi
        sleep 1
        QT_ENABLE_HIGHDPI_SCALING=0 "$TESSARO_TEST_TOOLS/grab_screen" \
            "$shots/statistics-$language-$dpi-$page.png" "$x" "$y" "$w" "$h" || fail "no screenshot"
        QT_ENABLE_HIGHDPI_SCALING=0 "$TESSARO_TEST_TOOLS/grab_screen" \
            "$SCRATCH/statistics-$page.ppm" "$x" "$y" "$w" "$h" || fail "no screenshot"
    done
    # How many colours each page shows: a drawn table, bars and legend have many, a blank or
    # black window one or two; and the pages differ, so the keys did turn them.
    python3 - "$SCRATCH"/statistics-{table,bars,timeline,month}.ppm <<'EOF' || fail "$look: the pages look blank or alike"
import sys
pages = []
for name in sys.argv[1:]:
    data = open(name, "rb").read()
    pixels = data.split(maxsplit=4)[4]
    colours = {pixels[i:i + 3] for i in range(0, len(pixels) - 2, 3)}
    print(name.rsplit("/", 1)[-1], len(colours), "colours")
    if len(colours) < 8:
        sys.exit(1)
    pages.append(pixels)
sys.exit(0 if len(set(pages)) == len(pages) else 1)
EOF

    # A second request brings the same window up rather than a second one.
    "$exe" stats --show || fail "the second stats --show failed"
    sleep 1
    one_window || fail "$look: $(statistics_windows) Statistics windows after a second request"

    wmctrl -c "$title"
    wait_for 5 no_window || fail "$look: the window did not close"
    sleep 0.5
    is_running "$app" || fail "closing the window ended the program"
    "$exe" quit
    wait_for 10 bash -c "! kill -0 $app 2>/dev/null" || fail "quit did not end the program"
done
echo "PASS"
