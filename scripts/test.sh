#!/usr/bin/env bash
# Builds and runs every test: the release build, then the debug build with the address and
# undefined-behaviour sanitizers. Installs missing dependencies first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

status=0
for preset in release debug; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== tests: $preset =="
  ctest --preset "$preset" || status=1
done
exit $status
