#!/usr/bin/env bash
# Runs inside an X session: starts PROGRAM with INPUT, a file whose path is long enough for the
# input field's marquee to scroll, with accessibility on as a screen reader would have it; prints
# the milliseconds until its window is shown, its CPU use over IDLE_SECONDS in percent of one
# core and its peak resident memory in kB.
# Usage: measure-window.sh PROGRAM IDLE_SECONDS INPUT
set -euo pipefail
program="$1"
idle_seconds="$2"
input="$3"

start_ns=$(date +%s%N)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "$input" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
until xdotool search --onlyvisible --name '^Ondrix$' >/dev/null 2>&1; do
    sleep 0.01
done
startup_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))

# Nanoseconds on the CPU of each of its threads: the clock ticks of /proc/PID/stat are too coarse
# for a tenth of a percent. Threads come and go meanwhile (Qt's pooled threads end after 30 s
# idle), so the time is taken thread by thread: a thread gone by the end counts nothing, a new
# one all it used.
cpu_ns_by_thread() {
    local file ns _
    for file in "/proc/$pid/task/"*/schedstat; do
        read -r ns _ <"$file" 2>/dev/null && echo "$file $ns"
    done
}
before=$(cpu_ns_by_thread)
sleep "$idle_seconds"
after=$(cpu_ns_by_thread)
idle_percent=$(awk -v seconds="$idle_seconds" '
    NR == FNR { start[$1] = $2; next }
    { used += $2 - (($1 in start) ? start[$1] : 0) }
    END { printf "%.2f", used / 1e7 / seconds }' <(echo "$before") <(echo "$after"))
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
echo "$startup_ms $idle_percent $peak_kb"
