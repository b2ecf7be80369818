#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test: in a plain build,
# there once more with a desktop's theme installed and chosen, and under AddressSanitizer and
# UndefinedBehaviorSanitizer; builds an optimised build too. Then builds the Debian package and
# starts the packaged program once (installed into the system only on CI).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs="$(nproc)"
build() {
    local dir="$1"
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DONDRIX_WERROR=ON "$@"
    cmake --build "$dir" --parallel "$jobs"
}
run_tests() {
    # Each test starts its own session bus where it needs one; none may reach the caller's.
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
        ctest --test-dir "$1" --output-on-failure --parallel "$jobs" --timeout 300
}

build build-test
run_tests build-test
# Once more as on a developer's GNOME desktop: its platform theme installed and its session's
# variables set. Qt would take the theme, style and input method from them; no test may.
bash scripts/install-desktop.sh
XDG_CURRENT_DESKTOP=GNOME DESKTOP_SESSION=gnome QT_QPA_PLATFORMTHEME=gtk3 \
    QT_STYLE_OVERRIDE=qt6ct-style QT_IM_MODULE=ibus QT_ACCESSIBILITY=1 run_tests build-test
# Optimised builds meet warnings that a debug build never sees.
build build-release -DCMAKE_BUILD_TYPE=Release
# Leak detection stays on; only the libraries' own allocations listed in the file are let go.
build build-sanitize -DONDRIX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt" run_tests build-sanitize

bash scripts/check-package.sh
