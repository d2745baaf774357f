#!/bin/sh
# Builds the vorax binary alone (no tests, no man page) into build-example/ and
# assembles the example program examples/blink.asm.
set -e
cd "$(dirname "$0")/.."
sh tools/setup.sh build
cmake -S . -B build-example -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVORAX_TESTS=OFF -DVORAX_MANPAGE=OFF
cmake --build build-example --target vorax
cd examples
status=0
../build-example/vorax blink || status=$?
# vorax ends a clean run (no Warning, Fatal or Critical message) with status 30.
if [ "$status" -ne 30 ]; then
  echo "vorax ended with status $status"
  exit 1
fi
echo "examples/blink.asm assembled into blink.obj, blink.lst and blink.sym:"
cat blink.obj
