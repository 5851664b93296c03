#!/usr/bin/env bash
# Kills the simulator (SIGKILL) at random moments, right after a reported level end and right
# after the coins change (a win paid, an outfit bought: the simulator's player shops), then
# loads what it left on disk the way a start-up does. Counts, over all runs:
#   corrupt - the load had to repair or rescue something, or a .corrupt file appeared
#   torn    - the level number and the states owned disagree (one record saved, the other not)
#   lost    - a win the simulator had reported is not in the save
#   miscounted - the coins held and the prices of the outfits owned do not add up to what the
#             wins paid (coins taken twice or not at all, an outfit given free)
# and fails unless all four are 0.
# Usage: scripts/kill-harness.sh [runs, default 300] [build dir, default build/release]
# No -e: a run that goes wrong must be counted and shown, not end the harness silently.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

runs="${1:-300}"
build="${2:-build/release}"
sim="$build/src/app/hexwest-sim"
probe="$build/src/app/hexwest-prefs-probe"
if [[ ! -x $sim || ! -x $probe ]]; then
  echo "kill-harness: build $build first (hexwest-sim and hexwest-prefs-probe)" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/hexwest-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Seeds bash's generator, so every run of the harness picks the same moments.
RANDOM=15

count() { grep -c "$1" "$2" || true; }
level_of() { sed -E 's/^\{"level": ([0-9]+),.*/\1/'; }
# Until the simulator's output holds $2 lines matching $1, or it has ended.
wait_for() {
  for ((i = 0; i < 10000; i++)); do
    (($(count "$1" "$dir/out") >= $2)) && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.002
  done
}

corrupt=0 torn=0 lost=0 miscounted=0 landed=0 afterEnd=0 afterWin=0 afterCoins=0 withWin=0
for ((run = 0; run < runs; run++)); do
  dir="$work/$run"
  mkdir -p "$dir"
  prefs="$dir/prefs.json"
  # Made before the simulator starts, so the watch below never looks for a file not there yet.
  : >"$dir/out"
  events=()
  ((run % 5 == 4)) && events=(--events)
  "$sim" --prefs "$prefs" --seed $((run + 1)) --levels 100000 --sdk-channel 1 --shop "${events[@]}" \
    >>"$dir/out" 2>/dev/null &
  pid=$!
  case $((run % 5)) in
    0 | 2)  # a random moment of the first three seconds
      sleep "$((RANDOM % 3)).$(printf '%03d' $((RANDOM % 1000)))"
      ;;
    1)  # right after the n-th level end, won or lost
      wait_for '^{"level"' $((1 + RANDOM % 3))
      afterEnd=$((afterEnd + 1))
      ;;
    3)  # right after the first win
      wait_for '"result": "Win"' 1
      afterWin=$((afterWin + 1))
      ;;
    4)  # right after the n-th change of the coins: the wins pay, the purchases take
      wait_for '"Player.PlayerChangeCoinAction"' $((2 + RANDOM % 4))
      afterCoins=$((afterCoins + 1))
      ;;
  esac
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -e $prefs ]] && landed=$((landed + 1))

  if ! report=$("$probe" "$prefs" content 2>&1); then
    corrupt=$((corrupt + 1))
    echo "kill-harness: run $run: the reload failed: $report" >&2
    continue
  fi
  read -r missionField ownedField notesField <<<"$(head -n 1 <<<"$report")"
  mission=${missionField#mission=}
  owned=${ownedField#owned=}
  notes=${notesField#notes=}
  read -r coinsField spentField rewardField <<<"$(sed -n 2p <<<"$report")"
  coins=${coinsField#coins=}
  spent=${spentField#spent=}
  reward=${rewardField#reward=}
  lastWin=$(grep '"result": "Win"' "$dir/out" | tail -n 1 | level_of || true)
  lastEnd=$(grep '^{"level"' "$dir/out" | tail -n 1 | level_of || true)

  [[ -n $lastWin ]] && withWin=$((withWin + 1))
  problem=""
  if ((notes != 0)) || compgen -G "$dir/*corrupt*" >/dev/null; then
    corrupt=$((corrupt + 1))
    problem+=" corrupt"
  fi
  # Every win hands over one state until all fifteen are the player's.
  if ((mission <= 15 && owned != mission - 1)); then
    torn=$((torn + 1))
    problem+=" torn"
  fi
  if [[ -n $lastWin ]] && ((mission < lastWin + 1)) || [[ -n $lastEnd ]] && ((mission < lastEnd)); then
    lost=$((lost + 1))
    problem+=" lost"
  fi
  # Every win pays the reward once, in the same save as the level number it moves on.
  if ((coins + spent != reward * (mission - 1))); then
    miscounted=$((miscounted + 1))
    problem+=" miscounted(coins $coins, spent $spent)"
  fi
  if [[ -n $problem ]]; then
    echo "kill-harness: run $run:$problem (reported: last end ${lastEnd:-none}, last win ${lastWin:-none})" >&2
    echo "$report" >&2
  fi
done

echo "kill-harness: $runs runs ($afterEnd right after a level end, $afterWin right after a win," \
  "$afterCoins right after the coins changed, the rest at random moments), $landed left a save," \
  "$withWin had reported a win: $corrupt corrupt, $torn torn, $lost lost wins, $miscounted miscounted"
((corrupt == 0 && torn == 0 && lost == 0 && miscounted == 0))
