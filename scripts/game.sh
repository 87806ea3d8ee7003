#!/usr/bin/env bash
# Builds the game (release) and runs it: `scripts/game.sh` opens the first level in a window,
# or runs it headless when there is no display; any arguments are passed to the robogrip
# program instead (e.g. `run --level 1 --frames 300`).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target robogrip

if [ $# -eq 0 ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    set -- play --level 0
  else
    echo "no display: the bot plays the first level headless (see robogrip shot for a picture)" >&2
    set -- autoplay --level 0
  fi
fi
exec ./build/release/robogrip "$@"
