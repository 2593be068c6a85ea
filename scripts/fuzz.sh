#!/usr/bin/env bash
# Runs one libFuzzer target for a number of seconds: scripts/fuzz.sh TARGET SECONDS
# TARGET is label_file, archive, jet_header, export_format or picture_choice (or "all").
# Builds build-fuzz with clang when needed. New inputs go to build-fuzz/corpus/TARGET; the
# committed seeds in tests/fuzz/corpus/TARGET are only read. A finding is written to
# build-fuzz/findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(label_file archive jet_header export_format picture_choice)
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
if [ "$target" = all ]; then
  for name in "${targets[@]}"; do bash "$0" "$name" "$seconds"; done
  exit 0
fi
[ -d tests/fuzz/corpus/"$target" ] || { echo "no fuzz target $target" >&2; exit 2; }

if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" -DARCAVO_FUZZ=ON \
    -DARCAVO_BUILD_TESTS=OFF -DARCAVO_BUILD_BENCH=OFF ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
fi
cmake --build build-fuzz --target "fuzz_$target" >build-fuzz/build.log 2>&1 || {
  tail -40 build-fuzz/build.log >&2
  exit 1
}

mkdir -p build-fuzz/corpus/"$target" build-fuzz/findings
export QT_QPA_PLATFORM=offscreen
# Qt's own start-up caches are kept for the process's life; they are no leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
echo "fuzzing $target for $seconds s"
build-fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- \
  build-fuzz/corpus/"$target" tests/fuzz/corpus/"$target" 2>build-fuzz/fuzz-"$target".log || {
  tail -60 build-fuzz/fuzz-"$target".log >&2
  echo "fuzz target $target found a failure; the input is in build-fuzz/findings/" >&2
  exit 1
}
grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|cov: " build-fuzz/fuzz-"$target".log | tail -3
