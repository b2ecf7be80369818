#!/usr/bin/env bash
# Installs, if missing, what a developer's desktop brings that Qt picks up on its own: the GTK
# platform theme that a GNOME session loads, and the qt6ct theme and style that many set. The
# second run of the tests in scripts/test.sh shows that no test depends on their absence.
set -euo pipefail

packages=(qt6-gtk-platformtheme qt6ct)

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
