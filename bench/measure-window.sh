#!/usr/bin/env bash
# Runs inside an X session: starts PROGRAM, prints the milliseconds until its window is shown,
# its CPU use over IDLE_SECONDS in percent of one core and its peak resident memory in kB.
set -euo pipefail
program="$1"
idle_seconds="$2"

start_ns=$(date +%s%N)
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
until xdotool search --onlyvisible --name '^Ondrix$' >/dev/null 2>&1; do
    sleep 0.01
done
startup_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu_ticks)
sleep "$idle_seconds"
after=$(cpu_ticks)
hertz=$(getconf CLK_TCK)
idle_percent=$(awk "BEGIN { printf \"%.2f\", ($after - $before) * 100 / $hertz / $idle_seconds }")
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
echo "$startup_ms $idle_percent $peak_kb"
