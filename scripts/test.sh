#!/usr/bin/env bash
# Builds and runs every test: the release build, then the debug build with the address and
# undefined-behaviour sanitizers, then each fuzzer for a few seconds (scripts/fuzz.sh), so
# that a reader that crashes on its seeds or on what a short run finds fails the run, then
# the browser build and its test in headless Chromium (scripts/web.sh test).
# Installs missing dependencies first. Each build's full output (compiler and CTest) goes to
# build/<preset>/test.log; the screen shows the steps, the failures and at the end the
# fuzzers' result, one line per build with the tests passed and failed, and the total.
# The debug preset's tests run with ASAN_OPTIONS=intercept_tls_get_addr=0: with the address
# sanitizer tracking the thread-local blocks of Mesa's dynamically loaded driver, LeakSanitizer's
# exit-time tracer crashed after a render test had passed (MeshPaintTest under ctest).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

status=0
logs=()
for preset in release debug; do
  log="build/$preset/test.log"
  mkdir -p "build/$preset"
  logs+=("$preset=$log")
  echo "== $preset: build (log: $log) =="
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset"; } >"$log" 2>&1; then
    grep -E 'error|FAILED' "$log" | head -n 40 || tail -n 40 "$log"
    status=1
    continue
  fi
  echo "== $preset: tests =="
  if ! ctest --preset "$preset" --output-on-failure >>"$log" 2>&1; then
    # CTest's list of the tests that failed; their output is in the log.
    sed -n '/The following tests FAILED:/,$p' "$log"
    status=1
  fi
done
echo "== fuzz: 9 targets, 20 s each, 4 at a time =="
fuzz_result="fuzz: every target ran clean"
if ! ./scripts/fuzz.sh 20; then
  fuzz_result="fuzz: FAILED (see build/fuzz/logs/)"
  status=1
fi

web_log=build/web-test/test.log
mkdir -p build/web-test
logs+=("web=$web_log")
echo "== web: browser build and test (log: $web_log) =="
if ! ROBOGRIP_WEB_JOBS=${ROBOGRIP_WEB_JOBS:-$(nproc)} ./scripts/web.sh test >"$web_log" 2>&1; then
  grep -E '^(FAIL|error|web.sh:)|error:' "$web_log" | head -n 40 || tail -n 40 "$web_log"
  status=1
fi

echo "== summary =="
echo "$fuzz_result"
./scripts/test-summary.sh "${logs[@]}" || status=1
exit $status
