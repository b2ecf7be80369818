#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test twice: in a plain
# build and under AddressSanitizer and UndefinedBehaviorSanitizer. Then builds the Debian
# package and starts the packaged program once (installed into the system only on CI).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs="$(nproc)"
run_suite() {
    local dir="$1"
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DONDRIX_WERROR=ON "$@"
    cmake --build "$dir" --parallel "$jobs"
    # Each test starts its own session bus where it needs one; none may reach the caller's.
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
        ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300
}

run_suite build-test
# Leak detection stays on; only the libraries' own allocations listed in the file are let go.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt" \
    run_suite build-sanitize -DONDRIX_SANITIZE=ON

bash scripts/check-package.sh
