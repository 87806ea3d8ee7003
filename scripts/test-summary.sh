#!/usr/bin/env bash
# Prints one line per build from the CTest logs given as NAME=LOG (say release=build/release/test.log),
# "NAME: P passed, F failed", then the total; exits 1 when a test failed or a log holds no
# CTest tally (the build failed or no test ran), else 0.
set -euo pipefail

status=0
total_passed=0
total_failed=0
for entry in "$@"; do
  name=${entry%%=*}
  log=${entry#*=}
  # CTest ends with "100% tests passed, 0 tests failed out of 530".
  tally=$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "$log" 2>/dev/null | tail -n 1 || true)
  if [ -z "$tally" ]; then
    echo "$name: no test results (see $log)"
    status=1
    continue
  fi
  read -r failed _ _ _ _ count <<<"$tally"
  passed=$((count - failed))
  echo "$name: $passed passed, $failed failed"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  if [ "$failed" -ne 0 ]; then status=1; fi
done
echo "total: $total_passed passed, $total_failed failed"
exit $status
