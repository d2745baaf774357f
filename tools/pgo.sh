#!/bin/sh
# Builds vorax with profile-guided optimisation (g++): a first build records how a run
# spends its time on generated benchmark programs, a second build is optimised with that
# record. The binary behaves exactly as the ordinary build's (the differential check
# compares them); it runs about a tenth faster (bench/RESULTS.md).
#
# Usage: tools/pgo.sh [BUILD_DIR]   (default build-pgo; the binary is BUILD_DIR/vorax)
set -e
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build-pgo}")
profile="$dir/pgo-profile"
train=$(mktemp -d)
trap 'rm -rf "$train"' EXIT

configure() {
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORAX_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS="$1" >/dev/null
}

# 1. The instrumented build, and its record of the training runs.
rm -rf "$profile"
configure "-fprofile-generate -fprofile-update=single -fprofile-dir=$profile"
cmake --build "$dir" --target vorax
python3 bench/gen_program.py 100000 > "$train/prog.asm"
(cd "$train" && "$dir/vorax" /P tzk40 /W-70 prog >/dev/null 2>&1 || true)
python3 bench/gen_program.py 40000 --macro > "$train/prog.asm"
(cd "$train" && "$dir/vorax" /P tzk40 /W-70 prog >/dev/null 2>&1 || true)

# 2. The build that uses the record (files it has no record for are built as usual).
configure "-fprofile-use -fprofile-partial-training -fprofile-dir=$profile -Wno-missing-profile"
cmake --build "$dir" --target vorax
echo "$dir/vorax"
