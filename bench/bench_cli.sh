#!/bin/sh
# valorin-analyze at archive scale: files per second and peak memory over the
# four examples repeated (symbolic links in a nested temporary folder, so the
# folder walk is part of what is timed; the files are read from the page cache).
#
#   bench/bench_cli.sh [TOOL] [DOUBLINGS] [RUNS] [-- TOOL OPTIONS...]
#
# TOOL defaults to build-bench/valorin-analyze (a Release build); the folder
# holds 4 x 2^DOUBLINGS files (default 11: 8192); each of RUNS runs (default 5)
# writes the JSON document to /dev/null. Prints the median and the best rate,
# and the peak resident memory of the last run.
set -eu
cd "$(dirname "$0")/.."
tool=${1:-build-bench/valorin-analyze}
doublings=${2:-11}
runs=${3:-5}
[ $# -ge 3 ] && shift 3 || shift $#
[ "${1:-}" = "--" ] && shift
[ -x "$tool" ] || { echo "bench_cli: no $tool; build it first (cmake --build build-bench --target valorin-analyze)" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM
mkdir "$dir/d"
for f in examples/*.vld; do ln -s "$PWD/$f" "$dir/d/$(basename "$f")"; done
i=0
while [ "$i" -lt "$doublings" ]; do
    mkdir "$dir/n"
    mv "$dir/d" "$dir/n/a"
    cp -a "$dir/n/a" "$dir/n/b"
    mv "$dir/n" "$dir/d"
    i=$((i + 1))
done
files=$(find "$dir/d" -name '*.vld' | wc -l)

"$tool" --json "$@" "$dir/d" > /dev/null # warm the caches
rates=""
r=0
while [ "$r" -lt "$runs" ]; do
    /usr/bin/time -f '%e %M' -o "$dir/time" "$tool" --json "$@" "$dir/d" > /dev/null
    read -r secs kb < "$dir/time"
    rates="$rates $(awk -v n="$files" -v s="$secs" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')"
    r=$((r + 1))
done
sorted=$(printf '%s\n' $rates | sort -n)
median=$(printf '%s\n' $sorted | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
best=$(printf '%s\n' $sorted | tail -n 1)
echo "valorin-analyze --json $* over $files files, $runs runs: median $median files/s, best $best files/s; peak RSS $((kb / 1024)) MiB"
echo "(load average before the runs' end: $(cut -d' ' -f1-3 /proc/loadavg))"
