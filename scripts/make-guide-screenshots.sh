#!/usr/bin/env bash
# Remakes the user's guide's pictures (doc/guide/images/*.png) from the running program: a
# main window over a sample database, each screen grabbed on a virtual screen. Run it after a
# screen changed, look at the pictures, and commit them. It runs twice so the picture of the
# help window shows the guide with its new pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
images=$PWD/doc/guide/images
mkdir -p "$images"
for round in 1 2; do
  cmake --build build --target guide_screenshots arcavo_help
  ARCAVO_GUIDE_IMAGES=$images QT_QPA_PLATFORM=offscreen build/tests/guide_screenshots
done
ls -l "$images"
