#!/usr/bin/env bash
# `ondrix --batch --jobs N` side by side with `xargs -P N` of the same encoder command, on the
# same files, in turns (xargs, xargs with sessions, Ondrix, again ...), so that all meet the same
# load of a shared machine: the wall time of each (Ondrix's with its read-back of every result), their
# ratio, and Ondrix's peak resident memory. With `window`, each turn also runs the batch through the
# real window at Jobs=N (`bench_batch`, on a virtual X server of its own, timed from "start" to the
# batch's end). Prints rows of a Markdown table.
# Usage: bash bench/batch-cli.sh BUILD_DIR WORK_DIR JOBS [window]
set -euo pipefail
build="$1"
work="$2"
jobs="$3"
with_window="${4:-}"
turns=5
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
# "median (min to max)" of the arguments.
spread() {
    printf '%s (%s to %s)' "$(printf '%s\n' "$@" | median)" "$(printf '%s\n' "$@" | sort -g | head -1)" \
        "$(printf '%s\n' "$@" | sort -g | tail -1)"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The window's initial options, and the output named as the window names it.
xargs_run() {
    printf '%s\0' "$1"/*.wav | xargs -0 -P "$jobs" -I{} lame -m s -h -v -V 0 -p {} {}.mp3 >/dev/null 2>&1
}
# The same with each encoder in a session of its own, as Ondrix starts them: with the kernel's
# automatic process groups each session is scheduled as a whole, so on a busy machine the
# encoders of one shared session get less of it than as many sessions would.
xargs_sessions_run() {
    printf '%s\0' "$1"/*.wav |
        xargs -0 -P "$jobs" -I{} setsid --wait lame -m s -h -v -V 0 -p {} {}.mp3 >/dev/null 2>&1
}
ondrix_run() {
    "$build/ondrix" --batch --jobs "$jobs" "$1" >/dev/null 2>&1 || true
}
# The window's own wall seconds from "start" to the batch's end; its start-up is not counted.
window_seconds() {
    bash scripts/with-x-server.sh 1024x768 "$build/bench/bench_batch" run "$1" "$jobs" 2>/dev/null |
        awk '$1 == "wall_seconds" { print $2 }'
    rm -f "$1"/*.mp3
}
# Wall seconds of COMMAND FOLDER; the folder's MP3s are removed afterwards.
timed() {
    local start end
    start=$(date +%s.%N)
    "$1" "$2"
    end=$(date +%s.%N)
    rm -f "$2"/*.mp3
    calc "%.3f" "$end - $start"
}
# The front end's own peak resident memory (VmHWM, which only grows), read until it exits.
peak_kib() {
    local pid peak=0 hwm
    "$build/ondrix" --batch --jobs "$jobs" "$1" >/dev/null 2>&1 &
    pid=$!
    while hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$hwm" ]; do
        peak=$hwm
        sleep 0.01
    done
    wait "$pid" || true
    rm -f "$1"/*.mp3
    echo "$peak"
}

batch_rows() {
    local count="$1" seconds="$2" goal="$3" window_goal="$4" folder="$work/cli$1"
    mkdir -p "$folder"
    "$build/bench/bench_batch" write "$folder" "$count" "$seconds"
    local plain=() sessions=() own=() ratios=() session_ratios=() loads=()
    local window=() window_ratios=() window_session_ratios=()
    for _ in $(seq "$turns"); do
        loads+=("$(cut -d' ' -f1 /proc/loadavg)")
        plain+=("$(timed xargs_run "$folder")")
        sessions+=("$(timed xargs_sessions_run "$folder")")
        own+=("$(timed ondrix_run "$folder")")
        ratios+=("$(calc "%.3f" "${own[-1]} / ${plain[-1]}")")
        session_ratios+=("$(calc "%.3f" "${own[-1]} / ${sessions[-1]}")")
        if [ -n "$with_window" ]; then
            window+=("$(window_seconds "$folder")")
            window_ratios+=("$(calc "%.3f" "${window[-1]} / ${plain[-1]}")")
            window_session_ratios+=("$(calc "%.3f" "${window[-1]} / ${sessions[-1]}")")
        fi
    done
    local label="$count files of $seconds s, N=$jobs"
    echo "| $label: xargs -P N (median of $turns; range) | $(spread "${plain[@]}") s |"
    echo "| $label: xargs -P N, each encoder in a session of its own | $(spread "${sessions[@]}") s |"
    echo "| $label: ondrix --batch --jobs N, read-back included | $(spread "${own[@]}") s |"
    echo "| $label: Ondrix / xargs, turn by turn (goal: $goal times) | $(spread "${ratios[@]}") times |"
    echo "| $label: Ondrix / xargs with sessions, turn by turn (goal: $goal times) | $(spread "${session_ratios[@]}") times |"
    echo "| $label: ondrix --batch peak memory (goal: $((30 + 3 * jobs)) MB) | $(calc "%.1f" "$(peak_kib "$folder") / 1024") MiB |"
    if [ -n "$with_window" ]; then
        echo "| $label: the window's batch, Jobs=N, from \"start\" to its end | $(spread "${window[@]}") s |"
        echo "| $label: window / xargs, turn by turn (goal: $window_goal times) | $(spread "${window_ratios[@]}") times |"
        echo "| $label: window / xargs with sessions, turn by turn (goal: $window_goal times) | $(spread "${window_session_ratios[@]}") times |"
    fi
    echo "| $label: load at each turn's start | $(spread "${loads[@]}") |"
    rm -rf "$folder"
}
batch_rows 16 20 1.1 1.2
batch_rows 200 0.2 2 3
