#!/usr/bin/env bash
# Two simulators on one save never lose the wins of either: run one after the other in both
# orders, every win of both is in the save; run while the other holds the save, the second is
# refused (status 2, with the reason) and the first's wins are all there, also after it is
# killed, and the next run takes the save over.
#   SimOneWriterPerSave.sh <hexwest-sim> <scratch dir>
set -uo pipefail
sim=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() {
  echo "one writer per save: $*" >&2
  failed=1
}
wins() { grep -c '"result": "Win"' "$1" || true; }
mission() { sed -nE 's/.*\\"playerCurrentMission\\":([0-9]+).*/\1/p' "$1"; }
run() {  # run <out> <seed> <levels>: plays on the table's save
  "$sim" --prefs "$prefs" --seed "$2" --levels "$3" >"$1" 2>"$1.err"
}

# One after the other, both orders: every win of both runs is in the save.
for order in "A B" "B A"; do
  prefs="$work/${order// /}/prefs.json"
  mkdir -p "$(dirname "$prefs")"
  total=0
  for who in $order; do
    out="$(dirname "$prefs")/$who"
    if [[ $who == A ]]; then run "$out" 1 3; else run "$out" 2 1; fi || fail "$order: $who failed: $(cat "$out.err")"
    total=$((total + $(wins "$out")))
  done
  got=$(mission "$prefs")
  ((got == total + 1)) || fail "$order: $total wins in all, but the save is at mission ${got:-none}"
done

# Overlapping: B holds the save (its first level is reported, so it is playing) while A starts.
prefs="$work/overlap/prefs.json"
mkdir -p "$(dirname "$prefs")"
exec {fromB}< <(exec "$sim" --prefs "$prefs" --seed 3 --levels 100000)
pidB=$!
IFS= read -r -u "$fromB" firstB || fail "overlap: B reported no level"
run "$work/overlap/A" 1 3
statusA=$?
((statusA == 2)) || fail "overlap: A ran on B's save (status $statusA)"
grep -q "^hexwest-sim: $prefs is in use by another game (process $pidB)" "$work/overlap/A.err" ||
  fail "overlap: A did not say why: $(cat "$work/overlap/A.err")"
kill -KILL "$pidB"
wait "$pidB" 2>/dev/null
{ echo "$firstB"; cat <&"$fromB"; } >"$work/overlap/B"
exec {fromB}<&-
lastB=$(grep '"result": "Win"' "$work/overlap/B" | tail -n 1 | sed -E 's/^\{"level": ([0-9]+),.*/\1/')
got=$(mission "$prefs")
[[ -z $lastB ]] || ((got >= lastB + 1)) || fail "overlap: B won level $lastB, but the save is at mission ${got:-none}"
# Killed, B holds nothing: the next run takes the save and adds its wins.
before=${got:-1}
run "$work/overlap/C" 4 1 || fail "overlap: the run after B's death was refused: $(cat "$work/overlap/C.err")"
got=$(mission "$prefs")
((got == before + $(wins "$work/overlap/C"))) || fail "overlap: C started at mission $before, but the save is at ${got:-none}"

((failed == 0)) && echo "one writer per save: both orders and an overlap keep every win"
exit $failed
