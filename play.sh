#!/usr/bin/env bash
# Installs what is missing, builds the engine and the demo game, and plays it
# in a window. Extra arguments go to quillo: --scale 2, --fullscreen, or
# --headless --autoplay on a machine without a display.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DQUILLO_TESTS=OFF -DQUILLO_BENCH=OFF >/dev/null
cmake --build build --target quillo demo_game
exec build/src/quillo --game build/game "$@"
