#!/usr/bin/env bash
# Measures Ondrix and prints one table: batches through the real window at one encoder at a time
# and at one per usable core, and through `ondrix --batch`, side by side with the same encoder
# command run by `xargs -P`; the window's CPU and memory during them, idle and while an encoder
# floods its console; start-up time, the file search over large folders, and the read-back
# judgement of 4-minute songs against the encoder's own time with the main thread's tick
# meanwhile.
# Usage: bash bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
idle_seconds=60
flood_seconds=30
cores="$(nproc)"

bash scripts/install-deps.sh >/dev/null
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DONDRIX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$cores" --target ondrix bench_batch bench_search bench_flood bench_judge >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS
now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
field() { awk -v key="$1" '$1 == key { print $2 }' <<<"$2"; }

# The window's initial options, and the output named as the window names it; the best of three
# runs, since the first one after writing the files was seen to take twice as long.
xargs_seconds() {
    local start took best=""
    for _ in 1 2 3; do
        start=$(now)
        printf '%s\0' "$1"/*.wav |
            xargs -0 -P "$cores" -I{} lame -m s -h -v -V 0 -p {} {}.mp3 >/dev/null 2>&1
        took=$(calc "%.3f" "$(now) - $start")
        rm -f "$1"/*.mp3
        best=$(awk -v a="$took" -v b="${best:-$took}" 'BEGIN { print (a < b ? a : b) }')
    done
    echo "$best"
}
# The real window on a virtual X server of its own: JOBS [PRIORITY].
window_batch() {
    local folder="$1"
    shift
    bash scripts/with-x-server.sh 1024x768 "$build/bench/bench_batch" run "$folder" "$@" 2>/dev/null
    rm -f "$folder"/*.mp3
}

rows=""
row() { rows+="| $1 | $2 |"$'\n'; }
batch_rows() {
    local count="$1" seconds="$2" folder="$work/wavs$1"
    mkdir "$folder"
    "$build/bench/bench_batch" write "$folder" "$count" "$seconds"
    local plain after one all hidden
    plain=$(xargs_seconds "$folder")
    all=$(window_batch "$folder" "$cores")
    hidden=$(window_batch "$folder" "$cores" 0)
    # On a shared machine the load changes within minutes: xargs again right after the window's
    # runs, and the better of the two.
    after=$(xargs_seconds "$folder")
    plain=$(awk -v a="$plain" -v b="$after" 'BEGIN { print (a < b ? a : b) }')
    one=$(window_batch "$folder" 1)
    local label="$count files of $seconds s"
    row "$label: xargs -P $cores" "$plain s"
    row "$label: Ondrix, Jobs=1" "$(field wall_seconds "$one") s ($(calc "%.1f" "$(field wall_seconds "$one") / $plain") times)"
    row "$label: Ondrix, Jobs=$cores, LAME windows hidden (priority 0)" "$(field wall_seconds "$hidden") s ($(calc "%.2f" "$(field wall_seconds "$hidden") / $plain") times)"
    row "$label: window's own CPU, Jobs=1 / Jobs=$cores" "$(calc "%.1f" "$(field front_end_cpu_seconds "$one") * 100 / $(field wall_seconds "$one")") % / $(calc "%.0f" "$(field front_end_cpu_seconds "$all") * 100 / $(field wall_seconds "$all")") % of one core"
    row "$label: window's peak memory, Jobs=$cores (goal: $((40 + 3 * cores)) MB)" "$(calc "%.1f" "$(field peak_kib "$all") / 1024") MiB"
    rm -rf "$folder"
}
batch_rows 16 20
batch_rows 200 0.2
# The window's batch at Jobs=N and the same batches without a window, each turn beside xargs.
rows+="$(bash bench/batch-cli.sh "$build" "$work" "$cores" window)"$'\n'

# The window idle, its input long enough for the marquee to scroll.
long_input="$work/a folder whose name is long enough for the marquee to scroll/song.wav"
mkdir -p "$(dirname "$long_input")"
"$build/bench/bench_batch" write "$(dirname "$long_input")" 1 1
mv "$(dirname "$long_input")/track0.wav" "$long_input"
read -r startup_ms idle_cpu_percent peak_kb <<<"$(bash scripts/with-x-server.sh 1024x768 \
    bash bench/measure-window.sh "$build/ondrix" "$idle_seconds" "$long_input")"
row "idle window over $idle_seconds s, input scrolling, accessibility on" "$idle_cpu_percent % of one core"
row "start to window shown" "$startup_ms ms"
row "peak memory of the idle window (VmHWM)" "$(calc "%.1f" "$peak_kb / 1024") MiB"

# The windows while a stand-in encoder prints progress lines as fast as it can.
mkdir "$work/flood"
flood_figures="$(bash scripts/with-x-server.sh 1024x768 "$build/bench/bench_flood" "$work/flood" "$flood_seconds")"
row "front end while an encoder floods its console, over $flood_seconds s" "$(field flood_cpu_percent "$flood_figures") % of one core"
row "peak memory of the front end during that flood (VmHWM)" "$(calc "%.1f" "$(field flood_peak_kib "$flood_figures") / 1024") MiB"

for entries in 1000 10000 100000; do
    mkdir "$work/search$entries"
    read -r _ _ _ _ _ first_ms _ next_ms <<<"$("$build/bench/bench_search" "$work/search$entries" "$entries")"
    row "search over $entries entries: find-first / all find-next" "$first_ms ms / $next_ms ms"
    rm -rf "$work/search$entries"
done

# Read-back: four 4-minute songs, each encoded and then judged, and then all judged at once.
mkdir "$work/judge"
judge_output="$("$build/bench/bench_judge" "$work/judge" 4 240)"
rm -rf "$work/judge"
row "4-minute song: lame's time / its read-back judgement" "$(field lame_seconds_per_file "$judge_output") s / $(field judge_seconds_per_file "$judge_output") s ($(field judge_percent "$judge_output") %)"
row "4-minute song at 64 kbps (both filtered to its band): lame's time / its judgement" "$(field lame_seconds_per_file_64k "$judge_output") s / $(field judge_seconds_per_file_64k "$judge_output") s ($(field judge_percent_64k "$judge_output") %)"
row "longest gap between two 100 ms ticks while $(field parallel_judgements "$judge_output") judgements of 4-minute songs run ($(field parallel_judge_seconds "$judge_output") s)" "$(field longest_tick_gap_ms "$judge_output") ms"

cat <<TABLE
Machine: $cores usable cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -sr), load $(cut -d' ' -f1-3 /proc/loadavg)

| measure | value |
| --- | --- |
$rows
TABLE
