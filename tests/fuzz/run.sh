#!/bin/sh
# Builds the fuzz targets with clang (build-fuzz: libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs one of them for the given number of seconds.
#
#     sh tests/fuzz/run.sh source|args SECONDS [libFuzzer options...]
#
# The run's folder is build-fuzz/run-TARGET: corpus/ (the inputs found; kept from one
# run to the next), seeds/ (made anew from the project's sources by make_seeds.py),
# files/ (the files the seeds INCLUDE; each fuzzer process copies them into its own
# temporary folder, where it makes its runs), artifacts/ (an input
# that crashed, leaked or timed out) and fuzz.log (libFuzzer's output; follow it with
# tail -f). An input that runs for 30 seconds counts as a hang: the slowest inputs,
# which the fuzzing build's line budget bounds, take about 3 seconds of processor time
# in this instrumented build, and a loaded machine stretches that in wall time. The
# exit status is non-zero on any crash, leak, timeout or sanitizer
# report; the report is printed and the input that caused it is kept in artifacts/.
set -e
cd "$(dirname "$0")/../.."
top=$(pwd)
if [ $# -lt 2 ] || { [ "$1" != source ] && [ "$1" != args ]; }; then
  echo "usage: sh tests/fuzz/run.sh source|args SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVORAX_FUZZ=ON -DVORAX_TESTS=OFF -DVORAX_MANPAGE=OFF >/dev/null
cmake --build build-fuzz --target "fuzz_$target"

run=$top/build-fuzz/run-$target
rm -rf "$run/seeds" "$run/files" "$run/artifacts"
mkdir -p "$run/corpus" "$run/artifacts"
python3 tests/fuzz/make_seeds.py --target "$target" --seeds "$run/seeds" --files "$run/files"

cd "$run"
VORAX_FUZZ_FILES=$run/files
export VORAX_FUZZ_FILES
# Each fuzzer process writes its source and outputs in its own folder under a folder of
# this run (in memory when possible), removed at the end, also after a crash.
base=/dev/shm
if [ ! -d "$base" ] || [ ! -w "$base" ]; then base=${TMPDIR:-/tmp}; fi
TMPDIR=$(mktemp -d "$base/vorax-fuzz-run.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
echo "fuzz_$target: $seconds seconds, log in $run/fuzz.log"
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$top/build-fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -dict="$top/tests/fuzz/vorax.dict" -artifact_prefix="$run/artifacts/" "$@" \
    "$run/corpus" "$run/seeds" >"$run/fuzz.log" 2>&1 || status=$?
grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::" "$run/fuzz.log" || true
# A slow-unit file only notes an input that took long (a loaded machine makes many);
# crash-, leak-, timeout- and oom- files are failures.
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$run/artifacts" | grep -v '^slow-unit-')" ]; then
  tail -n 80 "$run/fuzz.log" >&2
  echo "fuzz_$target failed (status $status); the input is kept in $run/artifacts:" >&2
  ls -l "$run/artifacts" >&2
  exit 1
fi
echo "fuzz_$target: no failure in $seconds seconds; corpus: $(ls "$run/corpus" | wc -l) inputs"
