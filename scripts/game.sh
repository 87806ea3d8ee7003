#!/usr/bin/env bash
# Builds the game (release) and runs it: `scripts/game.sh` runs the first level headless;
# any arguments are passed to the robogrip program instead (e.g. `run --level 1 --frames 300`).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target robogrip

if [ $# -eq 0 ]; then
  set -- run --level 0
fi
exec ./build/release/robogrip "$@"
