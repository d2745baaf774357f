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
# --status=posix: 0 for a run without Fatal or Critical messages.
../build-example/vorax --status=posix blink
echo "examples/blink.asm assembled into blink.obj, blink.lst and blink.sym:"
cat blink.obj
