#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, side by side, on its seed corpus. A finding stops
# that target, leaves its reproducer in build/fuzz/findings/<target>/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
bin=build/fuzz/fuzz
out=build/fuzz/findings
status=0
pids=()
for target in map blueprint save catalogue remote model; do
  [ -x "$bin/fuzz_$target" ] || { echo "fuzz.sh: $bin/fuzz_$target is not built (cmake --build --preset fuzz)"; exit 2; }
done
for target in map blueprint save catalogue remote model; do
  mkdir -p "$out/$target" "build/fuzz/corpus/$target"
  # New inputs go to the build folder's corpus; the committed seeds stay as they are.
  "$bin/fuzz_$target" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
    -dict="fuzz/dict/$target.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/$target/" -print_final_stats=1 >"$out/$target.log" 2>&1 &
  pids+=("$!:$target")
done
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"; target="${entry#*:}"
  if wait "$pid"; then
    echo "fuzz_$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz_$target: FOUND A FAULT (see $out/$target.log and $out/$target/)"
    tail -n 30 "$out/$target.log"
    status=1
  fi
done
exit $status
