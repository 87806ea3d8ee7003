#!/usr/bin/env bash
# Builds and runs every test: the release build, then the debug build with the address and
# undefined-behaviour sanitizers, then each fuzzer for a few seconds (scripts/fuzz.sh), so
# that a reader that crashes on its seeds or on what a short run finds fails the run.
# Installs missing dependencies first.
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
echo "== fuzz: 6 targets, 20 s each, 4 at a time =="
./scripts/fuzz.sh 20 || status=1
exit $status
