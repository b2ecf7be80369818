#!/usr/bin/env bash
# Installs, if missing, what a developer's desktop brings that Qt picks up on its own: the GTK
# platform theme that a GNOME session loads, and the qt6ct theme and style that many set. The
# second run of the tests in scripts/test.sh shows that no test depends on their absence.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh qt6-gtk-platformtheme qt6ct
