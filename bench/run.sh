#!/usr/bin/env bash
# Measures Ondrix and prints one table: batch time against a plain shell loop running the same
# encoder command, the front end's CPU use idle, during a batch and while an encoder floods its
# console, start-up time, peak memory, the file search over large folders, and the read-back
# judgement of 4-minute songs against the encoder's own time with the main thread's tick meanwhile.
# Usage: bash bench/run.sh [FILES] [SECONDS_PER_FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
files="${1:-10}"
seconds="${2:-30}"
idle_seconds=30
flood_seconds=30

bash scripts/install-deps.sh >/dev/null
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DONDRIX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target ondrix bench_batch bench_search bench_flood bench_verify >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

# Batch: the same files and the same encoder command, first by a shell loop, then by Ondrix.
mkdir "$work/wavs"
"$build/bench/bench_batch" write "$work/wavs" "$files" "$seconds"
start=$(now)
for wav in "$work"/wavs/*.wav; do
    lame -m s -h -v -V 0 -p "$wav" "$wav.mp3" >/dev/null 2>&1
done
shell_seconds=$(calc "%.3f" "$(now) - $start")
rm -f "$work"/wavs/*.mp3
batch_output="$("$build/bench/bench_batch" run "$work/wavs")"
ondrix_seconds=$(awk '/^wall_seconds/ { print $2 }' <<<"$batch_output")
front_cpu=$(awk '/^front_end_cpu_seconds/ { print $2 }' <<<"$batch_output")

# The window: start-up time, idle CPU and peak memory of the real program on a virtual X server.
mkdir -m 700 "$work/runtime"
window_figures="$(HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    bash scripts/with-x-server.sh 1024x768 bash bench/measure-window.sh "$build/ondrix" "$idle_seconds")"
read -r startup_ms idle_cpu_percent peak_kb <<<"$window_figures"

# The windows while a stand-in encoder prints progress lines as fast as it can.
mkdir "$work/flood"
flood_figures="$(HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    bash scripts/with-x-server.sh 1024x768 "$build/bench/bench_flood" "$work/flood" "$flood_seconds")"
flood_cpu=$(awk '/^flood_cpu_percent/ { print $2 }' <<<"$flood_figures")
flood_peak_kb=$(awk '/^flood_peak_kib/ { print $2 }' <<<"$flood_figures")

search_rows=""
for entries in 1000 10000 100000; do
    mkdir "$work/search$entries"
    read -r _ _ _ _ _ first_ms _ next_ms <<<"$("$build/bench/bench_search" "$work/search$entries" "$entries")"
    search_rows+="| search over $entries entries: find-first / all find-next | $first_ms ms / $next_ms ms |"$'\n'
    rm -rf "$work/search$entries"
done

# Read-back: four 4-minute songs, each encoded and then judged, and then all judged at once.
mkdir "$work/verify"
verify_output="$("$build/bench/bench_verify" "$work/verify" 4 240)"
rm -rf "$work/verify"
figure() { awk -v key="$1" '$1 == key { print $2 }' <<<"$verify_output"; }

ticks_seconds=$(calc "%.1f" "$files * 0.9")
cat <<TABLE
Machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -sr)

| measure | value |
| --- | --- |
| batch of $files WAV files of $seconds s: shell loop | $shell_seconds s |
| same batch through Ondrix | $ondrix_seconds s |
| ratio Ondrix / shell loop | $(calc "%.2f" "$ondrix_seconds / $shell_seconds") |
| overhead per file beyond the nine 100 ms ticks ($ticks_seconds s in all) | $(calc "%.0f" "($ondrix_seconds - $shell_seconds - $ticks_seconds) * 1000 / $files") ms |
| front end's own CPU during the batch | $(calc "%.2f" "$front_cpu * 100 / $ondrix_seconds") % of one core |
| idle window over $idle_seconds s | $idle_cpu_percent % of one core |
| start to window shown | $startup_ms ms |
| peak memory of the window (VmHWM) | $(calc "%.1f" "$peak_kb / 1024") MiB |
| front end while an encoder floods its console, over $flood_seconds s | $flood_cpu % of one core |
| peak memory of the front end during that flood (VmHWM) | $(calc "%.1f" "$flood_peak_kb / 1024") MiB |
$search_rows| 4-minute song: lame's time / its read-back judgement | $(figure lame_seconds_per_file) s / $(figure judge_seconds_per_file) s ($(figure judge_percent) %) |
| longest gap between two 100 ms ticks while $(figure parallel_judgements) judgements of 4-minute songs run ($(figure parallel_judge_seconds) s) | $(figure longest_tick_gap_ms) ms |
TABLE
