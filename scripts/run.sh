#!/usr/bin/env bash
# Sets up and builds Arcavo, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop session (a server or a CI box): run on a virtual screen.
  exec xvfb-run -a ./build/src/arcavo "$@"
fi
exec ./build/src/arcavo "$@"
