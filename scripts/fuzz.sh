#!/usr/bin/env bash
# Builds the fuzz preset and runs both record-loader fuzz targets side by side.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# Exits non-zero when either target finds a crash, a leak or undefined behaviour; the input
# that did it is left under build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
targets=(PlayerRecordFuzz CampaignRecordFuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

out=build/fuzz
mkdir -p "$out/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

pids=()
for t in "${targets[@]}"; do
  # New inputs go to the scratch corpus (first directory); the committed seeds are only read.
  mkdir -p "$out/corpus/$t"
  "$out/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" \
    "$out/corpus/$t" "fuzz/corpus/$t" >"$out/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $t ran ${runs:-?} inputs in ${seconds}s without a finding"
  else
    status=1
    echo "fuzz: $t FAILED; the end of $out/$t.log:" >&2
    tail -n 40 "$out/$t.log" >&2
  fi
done
exit $status
