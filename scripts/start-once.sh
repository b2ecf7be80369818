#!/usr/bin/env bash
# Runs inside an X session: starts PROGRAM under a window manager, waits for its window, closes
# it with Alt+F4 and fails unless the program then exits with status 0.
set -euo pipefail
program="$1"

openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT

# A window mapped while the window manager is still starting may never be managed. Both waits
# allow for a full machine.
for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

"$program" &
pid=$!
window=""
for _ in $(seq 600); do
    window="$(xdotool search --onlyvisible --name '^Ondrix$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "no window titled Ondrix appeared" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
fi
xdotool windowactivate --sync "$window"
# The keyboard follows the active window a moment later; a key sent before is lost, as was seen
# on a full machine.
for _ in $(seq 600); do
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$window" ] && break
    sleep 0.1
done
xdotool key --clearmodifiers alt+F4
for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the window did not close on Alt+F4" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
fi
wait "$pid"
