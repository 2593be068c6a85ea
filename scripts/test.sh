#!/usr/bin/env bash
# Sets up and builds Arcavo, then runs the whole test suite headless, the kill -9 harness
# (5 kills per write path), the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan) and each fuzz target for 30 s (build-fuzz).
# ARCAVO_QUICK=1 runs the suite only; ARCAVO_HARNESSES=0 stops after the kill harness.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
[ "${ARCAVO_QUICK:-0}" = 1 ] && exit 0

seconds() { echo $((SECONDS - $1)); }

started=$SECONDS
bash scripts/kill-harness.sh 5
echo "kill harness: $(seconds $started) s"
[ "${ARCAVO_HARNESSES:-1}" = 1 ] || exit 0

# The sanitizer build: -O1 and no benchmarks keep it lean. The install and .deb checks run no
# code of ours that the suite above has not, and the layer check is Python.
started=$SECONDS
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DARCAVO_SANITIZE=ON -DARCAVO_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build build-asan
echo "sanitizer build: $(seconds $started) s"
started=$SECONDS
# Leaks are not checked: Qt, fontconfig and the SQL driver keep allocations for the process's
# life, which would drown real reports.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j2 -E '^(install|deb_package|layers|layers_self_test)$'
echo "sanitizer suite: $(seconds $started) s"

started=$SECONDS
for target in label_file archive jet_header export_format picture_choice; do
  bash scripts/fuzz.sh "$target" 30
done
echo "fuzzing (build and 5 x 30 s): $(seconds $started) s"
