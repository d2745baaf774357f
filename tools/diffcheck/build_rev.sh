#!/bin/sh
# Builds vorax as it was at a git revision, for the differential check's --old binary.
# Usage: tools/diffcheck/build_rev.sh REV [OUTDIR]   (prints the binary's path)
set -e
rev=$(git rev-parse --short "${1:?usage: build_rev.sh REV [OUTDIR]}")
out=$(realpath "${2:-/tmp}")
src=$(mktemp -d)
trap 'git worktree remove --force "$src" >/dev/null 2>&1 || rm -rf "$src"' EXIT
git worktree add --detach "$src" "$rev" >/dev/null 2>&1
cmake -S "$src" -B "$src/build" -G Ninja -DVORAX_TESTS=OFF >/dev/null
cmake --build "$src/build" --target vorax >/dev/null
cp "$src/build/vorax" "$out/vorax-$rev"
echo "$out/vorax-$rev"
