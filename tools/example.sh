#!/bin/sh
# Builds vorax and assembles the example program examples/blink.asm.
set -e
cd "$(dirname "$0")/.."
sh tools/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
cd examples
status=0
../build/vorax blink || status=$?
# vorax ends a clean run (no Warning, Fatal or Critical message) with status 30.
if [ "$status" -ne 30 ]; then
  echo "vorax ended with status $status"
  exit 1
fi
echo "examples/blink.asm assembled into blink.obj, blink.lst and blink.sym:"
cat blink.obj
