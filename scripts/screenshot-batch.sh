#!/usr/bin/env bash
# Takes docs/screenshot-batch.png: a batch of 16 files, four at a time, in flight in its LAME
# window, on a virtual laptop-sized screen under a window manager.
# Usage: bash scripts/screenshot-batch.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DONDRIX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_batch batch_shot >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/Music"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS
"$build/bench/bench_batch" write "$work/Music" 16 240
for i in $(seq 0 15); do
    mv "$work/Music/track$i.wav" "$work/Music/$(printf 'Song %02d.wav' $((i + 1)))"
done
shot="$PWD/docs/screenshot-batch.png"
program="$PWD/$build/bench/batch_shot"
# A relative input, so that the picture shows no temporary folder.
cd "$work"
bash "$OLDPWD/scripts/with-x-server.sh" 1366x768 bash -c '
    openbox &
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do sleep 0.05; done
    QT_QPA_PLATFORM=xcb "$1" "$2" 4 5 "$3"
    kill %1' _ "$program" "Music/*.wav" "$shot"
echo "$shot"
