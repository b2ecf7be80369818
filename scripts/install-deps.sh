#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ondrix need, or the packages
# named, if missing.
set -euo pipefail

# Given names, those instead of the list.
packages=("$@")
[ $# -gt 0 ] || packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-private-dev libgl-dev libqt6svg6 qt6-tools-dev qt6-l10n-tools
    libgtest-dev
    lame mpg123 python3
    libsndfile1-dev libmpg123-dev libsoxr-dev  # reading sources and outputs back
    xvfb dbus e2fsprogs
    fonts-dejavu-core
    librsvg2-bin desktop-file-utils appstream dpkg-dev lintian
    openbox xdotool x11-utils
    x11-apps  # xwd: the screen that the black-box test keeps when it fails
    libxcb1-dev  # the input field's marquee drawn on the X server directly
    libwayland-dev wayland-protocols  # the compositor's shell requests the frame takes back
    weston qt6-wayland  # the windows on a Wayland compositor of the tests' own
    at-spi2-core  # the accessibility registry that the screen-reader test asks
    parallel  # the batch without a window spread over folders, as the README shows
    fonts-dejavu-core  # the font the window's pixel table was drawn for
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
