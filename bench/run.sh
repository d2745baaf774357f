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
  seconds=$(cd "$dir" && python3 -c '
import subprocess, sys, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print("%.3f" % (time.perf_counter() - start))' "$bin" /P tzk40 /W-70 big)
  printf "%8d %8d %10s\n" $labels $((labels * 8)) "$seconds"
done
