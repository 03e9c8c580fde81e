#!/usr/bin/env bash
# Installs what is missing, builds the engine and the demo game, and plays it.
# Extra arguments go to quillo (for example: --trace trace.jsonl).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DQUILLO_TESTS=OFF -DQUILLO_BENCH=OFF >/dev/null
cmake --build build --target quillo demo_game
exec build/src/quillo --headless --game build/game --autoplay "$@"
