#!/bin/sh
# Builds vorax and runs every test: the normal build, then a build with AddressSanitizer
# and UndefinedBehaviorSanitizer, then each fuzz target for a minute (clang, libFuzzer).
set -e
cd "$(dirname "$0")/.."
sh tools/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure
cmake -S . -B build-asan -G Ninja -DVORAX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure
sh tests/fuzz/run.sh source 60
sh tests/fuzz/run.sh args 60
