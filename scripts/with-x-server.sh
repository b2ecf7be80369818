#!/usr/bin/env bash
# Runs COMMAND on a virtual X server of its own, stopped again after it. The server picks a free
# display number itself, so runs side by side never meet on one display (two "xvfb-run -a" can
# pick the same number, and the second then talks to the first's server).
# Usage: with-x-server.sh WIDTHxHEIGHT COMMAND [ARG...]
set -euo pipefail
size="$1"
shift

number="$(mktemp)"
messages="$(mktemp)"
# -noreset: an X server resets whenever its last client leaves, and a client that connects during
# the reset is turned away; a probe such as xprop, polling before the first lasting client has
# connected, would make every such moment a reset.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number" 2>"$messages" &
server=$!
stop() {
    # A server that ended by itself is the likeliest cause of a failure: say so.
    if ! kill "$server" 2>/dev/null; then
        echo "the X server ended by itself: $(cat "$messages")" >&2
    else
        # Waited for, so its display is free again when this script ends.
        wait "$server" 2>/dev/null || true
    fi
    rm -f "$number" "$messages"
}
trap stop EXIT
# It writes the number once it takes connections; on a full machine that was seen to take 11 s.
for _ in $(seq 600); do
    [ -s "$number" ] && break
    kill -0 "$server" 2>/dev/null || exit 1
    sleep 0.1
done
[ -s "$number" ] || { echo "the X server did not start within 60 s" >&2; exit 1; }
DISPLAY=":$(cat "$number")" "$@"
