#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target: the two saved-record loaders, the
# whole prefs file, and each content loader. The targets share one budget: they run J at a
# time, and each batch gets an equal share, so the whole run takes about the budget.
# Usage: scripts/fuzz.sh [total seconds, default 240] [targets at a time, default 2]
# Exits non-zero when a target finds a crash, a leak or undefined behaviour; the input that
# did it is left under build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

budget="${1:-240}"
jobs="${2:-2}"
# Each target with the committed seeds or the shipped content files it starts from.
declare -A seeds=(
  [PlayerRecordFuzz]=fuzz/corpus/PlayerRecordFuzz
  [CampaignRecordFuzz]=fuzz/corpus/CampaignRecordFuzz
  [StoreFileFuzz]=fuzz/corpus/StoreFileFuzz
  [Content_tuningFuzz]=content/tuning.json
  [Content_unitsFuzz]=content/units.json
  [Content_factionsFuzz]=content/factions.json
  [Content_terrainFuzz]=content/terrain.json
  [Content_soundsFuzz]=content/sounds.json
  [Content_particlesFuzz]=content/particles.json
  [Content_stateFuzz]=content/states
  [Content_campaignmapFuzz]=content/campaign_map.json
  [Content_stringsFuzz]=content/strings.json
)
targets=(PlayerRecordFuzz CampaignRecordFuzz StoreFileFuzz Content_tuningFuzz Content_unitsFuzz
         Content_factionsFuzz Content_terrainFuzz Content_soundsFuzz Content_particlesFuzz
         Content_stateFuzz Content_campaignmapFuzz Content_stringsFuzz)
batches=$(((${#targets[@]} + jobs - 1) / jobs))
seconds=$((budget / batches))
((seconds < 1)) && seconds=1

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

out=build/fuzz
mkdir -p "$out/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run() {
  local t=$1
  # New inputs go to the scratch corpus (first directory); the seeds are only read. A seed
  # that is one file (a content file) is copied in, since libFuzzer reads folders.
  local scratch="$out/corpus/$t" seed="${seeds[$t]}"
  mkdir -p "$scratch"
  local from=()
  if [[ -d $seed ]]; then from=("$seed"); else cp "$seed" "$scratch/"; fi
  "$out/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" \
    "$scratch" "${from[@]}" >"$out/$t.log" 2>&1
}

status=0
report() {
  local t=$1 ok=$2
  if ((ok == 0)); then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $t ran ${runs:-?} inputs in ${seconds}s without a finding"
  else
    status=1
    echo "fuzz: $t FAILED; the end of $out/$t.log:" >&2
    tail -n 40 "$out/$t.log" >&2
  fi
}

for ((i = 0; i < ${#targets[@]}; i += jobs)); do
  batch=("${targets[@]:i:jobs}")
  pids=()
  for t in "${batch[@]}"; do
    run "$t" &
    pids+=($!)
  done
  for k in "${!batch[@]}"; do
    if wait "${pids[$k]}"; then report "${batch[$k]}" 0; else report "${batch[$k]}" 1; fi
  done
done
exit $status
