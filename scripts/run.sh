#!/usr/bin/env bash
# Installs what is missing, builds Ondrix and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DONDRIX_BUILD_TESTS=OFF
cmake --build build --parallel "$(nproc)" --target ondrix
exec ./build/ondrix
