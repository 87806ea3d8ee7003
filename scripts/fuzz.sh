#!/usr/bin/env bash
# Builds the fuzzers (clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer;
# the `fuzz` preset, build/fuzz) and runs each for SECONDS, at most four at a time.
#
#   scripts/fuzz.sh [SECONDS-PER-TARGET] [TARGET...]     (default: 300 s, every target)
#
# Targets: level play template asset project replay wav gltf settings (fuzz/<target>_fuzz.cpp).
# `play` plays what loads for 300 frames with input made of the bytes after a NUL. Each starts
# from its hand-made seeds in fuzz/seeds/<target>/ and the shipped content of its kind, with the
# JSON dictionary fuzz/json.dict; what a run learns stays in build/fuzz/corpus/<target>/ for
# the next run. A crash, a sanitizer report, a hang (10 s on one input) or a huge allocation
# fails the script; the input is kept in build/fuzz/findings/<target>/ and can be replayed with
# `build/fuzz/fuzz_<target> FILE`. Logs: build/fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(level play template asset project replay wav gltf settings); fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS-PER-TARGET must be a whole number of seconds, got '$seconds'" >&2
  exit 2
fi

./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4 >/dev/null

# The shipped files each fuzzer starts from, besides its own seeds.
content_seeds() {
  case "$1" in
    level | play) echo content/levels ;;
    template) echo content/templates ;;
    asset) echo content/recipes content/materials content/anims ;;
    project) echo content ;;  # every shipped JSON file, project.json among them
    replay) echo content/replays ;;
    wav) echo content/clips ;;
    gltf) [ -d content/meshes ] && echo content/meshes ;;
    *) ;;
  esac
  return 0
}

out=build/fuzz
mkdir -p "$out/logs"
run_target() {
  local t=$1
  local corpus="$out/corpus/$t" findings="$out/findings/$t"
  mkdir -p "$corpus" "$findings"
  local status=0
  # shellcheck disable=SC2046
  "$out/fuzz_$t" "$corpus" "fuzz/seeds/$t" $(content_seeds "$t") -dict=fuzz/json.dict \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=131072 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$out/logs/$t.log" 2>&1 || status=$?
  echo "$status" >"$out/logs/$t.status"
}

for t in "${targets[@]}"; do
  if [ ! -x "$out/fuzz_$t" ]; then
    echo "fuzz.sh: no fuzzer '$t' (have: $(cd "$out" && ls fuzz_* | sed 's/^fuzz_//' | tr '\n' ' '))" >&2
    exit 2
  fi
done

echo "fuzzing ${targets[*]} for ${seconds} s each, at most 4 at a time"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
  run_target "$t" &
done
wait

failed=0
printf '%-10s %12s %8s %8s %8s  %s\n' target execs cov ft corpus result
for t in "${targets[@]}"; do
  log="$out/logs/$t.log"
  status=$(cat "$out/logs/$t.status")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  result=ok
  if [ "$status" != 0 ]; then
    result="FAILED (exit $status): $(grep -m1 -E 'ERROR|SUMMARY|Timeout|out-of-memory|malloc' "$log" || true)"
    failed=1
  fi
  printf '%-10s %12s %8s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$result"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a fuzzer found a fault; the inputs are in $out/findings/, the logs in $out/logs/" >&2
fi
exit $failed
