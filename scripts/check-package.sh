#!/usr/bin/env bash
# Builds the Debian package with Debian's hardening flags, validates its desktop entry and
# AppStream metadata, checks the package with lintian (any error or warning fails; info tags are
# shown) and starts the packaged program once on a virtual X server with a window manager,
# closing it as a user would. On CI (CI=true) the package is installed with apt-get and started
# from /usr; elsewhere it is only unpacked into a temporary root and started from there, so that
# a developer's machine gets nothing installed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-package

eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DONDRIX_BUILD_TESTS=OFF \
    -DONDRIX_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
cmake --build "$build" --parallel "$(nproc)"
desktop-file-validate resources/desktop/org.ondrix.Ondrix.desktop
appstreamcli validate --no-net resources/desktop/org.ondrix.Ondrix.metainfo.xml
rm -f "$build"/ondrix_*.deb
(cd "$build" && cpack)
deb="$(ls "$build"/ondrix_*.deb)"
lintian --fail-on error,warning --display-info "$deb"
echo "lintian: no error or warning"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
root=""
if [ "${CI:-}" = "true" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "./$deb"
else
    root="$home/root"
    dpkg-deb -x "$deb" "$root"
fi
mkdir -m 700 "$home/runtime"
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
    bash scripts/with-x-server.sh 1024x768 bash scripts/start-once.sh "$root/usr/bin/ondrix"
grep -q '^Path=lame$' "$home/config/ondrix/ondrix.ini"
echo "the packaged program starts, shows its window and closes cleanly"
