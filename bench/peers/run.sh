#!/usr/bin/env bash
# Per-frame cost of N nodes each looping move right, grow, move back, shrink
# (2 s a cycle): our engine through bench_actions (BM_ForeverMoveScale) and
# the Godot 3 peer project in godot/ (one repeating tween per sprite).
# Usage: bench/peers/run.sh [path/to/bench_actions]   (default: the Release
# build that scripts/test makes in build-release/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../../build-release/bin/bench_actions}
[[ -x $bench ]] || {
    echo "bench_actions not found at $bench; build it with:" >&2
    echo "  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release --target bench_actions" >&2
    exit 1
}
command -v godot3-server >/dev/null || { echo "godot3-server not installed" >&2; exit 1; }

ours_us() {
    # CSV columns: name, iterations, real_time, cpu_time, time_unit, ...
    "$bench" --benchmark_filter="BM_ForeverMoveScale/$1\$" --benchmark_format=csv 2>/dev/null |
        awk -F, 'NR == 2 {
            scale = $5 == "ns" ? 1e-3 : $5 == "ms" ? 1e3 : $5 == "s" ? 1e6 : 1
            printf "%.1f\n", $3 * scale }'
}

godot_us() {
    godot3-server --path "$here/godot" --fixed-fps 60 -s res://bench.gd --n="$1" --mode="$2" 2>/dev/null |
        sed -n 's/^godot .*us_per_frame=//p'
}

printf '%8s %14s %14s %16s %8s\n' N ours_us godot_us godot_idle_us ratio
for n in 1000 10000; do
    o=$(ours_us "$n")
    g=$(godot_us "$n" tween)
    gi=$(godot_us "$n" idle)
    r=$(awk -v g="$g" -v o="$o" 'BEGIN { printf "%.1f", g / o }')
    printf '%8d %14s %14s %16s %7sx\n' "$n" "$o" "$g" "$gi" "$r"
done
