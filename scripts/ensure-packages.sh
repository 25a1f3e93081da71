#!/usr/bin/env bash
# Installs the Debian packages that are missing, quietly and only once.
# Usage: scripts/ensure-packages.sh build|run|test ...
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev qt6-multimedia-dev
    libx11-dev libxi-dev libxcb1-dev libfontconfig-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcurl4-openssl-dev
    scdoc qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
    libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols
)
# Sound: Qt Multimedia plays through GStreamer (wav and mp3 are in the good plug-ins) into
# PulseAudio or PipeWire's PulseAudio service.
# The helper program loads libcurl for the online services' posts. qt6-wayland lets the windows
# open in a Wayland session that has no XWayland. The history is an SQLite file through Qt Sql,
# whose SQLite driver is a plug-in of its own (Qt Sql's headers come with qt6-base-dev). The
# statistics window draws its charts with Qt Charts, in a module loaded when the window first opens.
# WenQuanYi Micro Hei draws the Chinese, Japanese and Korean texts, which the design fonts lack.
run_packages=(
    dbus-daemon fonts-wine fonts-dejavu-core fonts-wqy-microhei
    libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    libcurl4 libwayland-client0 qt6-wayland libqt6sql6 libqt6sql6-sqlite
    libqt6charts6
)
# The sound tests play into a PulseAudio server of their own with a null sink. The desktop
# files go through their validators; the Debian package is made with CPack (which needs
# dpkg-shlibdeps and file), checked by lintian and installed into a scratch root. The Wayland
# tests run sway (typed on with wtype, into xterm through XWayland or weston's native terminal)
# and KWin on its virtual output, both with XWayland; a headless weston is the compositor that
# offers no idle protocol, and a headless mutter is GNOME's, whose idle monitor the GNOME
# back-end is tested against. The hold signals are read from the real services: xfconfd
# (xfconf), gsettings over GNOME's schemas, PipeWire with WirePlumber and its tools (pw-dump,
# pw-record, pw-cli, pw-link), GStreamer's PipeWire elements for a camera's and a screen cast's
# viewer, and PulseAudio. A screen reader's view of the program is read over the accessibility
# bus (at-spi2-core) with pyatspi.
test_packages=(
    xvfb xdotool x11-utils dbus-daemon dbus-bin procps pulseaudio pulseaudio-utils
    openssl python3
    openbox tint2 xfwm4 xfce4-panel xterm x11-xserver-utils wmctrl
    desktop-file-utils appstream lintian dpkg-dev file
    sway wtype xwayland kwin-wayland util-linux weston mutter
    xfconf libglib2.0-bin gsettings-desktop-schemas
    pipewire pipewire-bin wireplumber gstreamer1.0-pipewire gstreamer1.0-tools
    at-spi2-core python3-pyatspi
)

wanted=()
for group in "$@"; do
    case "$group" in
        build) wanted+=("${build_packages[@]}") ;;
        run) wanted+=("${run_packages[@]}") ;;
        test) wanted+=("${test_packages[@]}") ;;
        *) echo "unknown package group: $group" >&2; exit 2 ;;
    esac
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null; then
        sudo_cmd=(sudo)
    else
        echo "These packages are missing and I am not root: ${missing[*]}" >&2
        exit 1
    fi
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
