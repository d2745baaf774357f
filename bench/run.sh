#!/bin/sh
# Times vorax on generated sources of growing size, to show that the run time grows
# about linearly with the number of symbols and references (the symbol table's lookups
# and reference appends are O(1) on average). Prints lines, symbols and seconds.
#
# Usage: bench/run.sh [path/to/vorax]   (default build/vorax)
set -e
bin=$(realpath "${1:-build/vorax}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
here=$(dirname "$0")
printf "%8s %8s %10s\n" labels refs seconds
for labels in 1000 4000 16000; do
  python3 "$here/gen_source.py" $labels 8 > "$dir/big.asm"
  start=$(date +%s.%N)
  (cd "$dir" && "$bin" /P tzk40 /W-70 big > /dev/null 2>&1) || true
  end=$(date +%s.%N)
  printf "%8d %8d %10.3f\n" $labels $((labels * 8)) "$(echo "$end - $start" | bc)"
done
