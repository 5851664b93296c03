#!/usr/bin/env bash
# Takes the README's and docs' pictures again with the desktop game under Xvfb, each at a fixed
# moment of the virtual clock, so that a change to the look can be shown in one run:
#   tools/screenshots.sh [hexwest binary, default build/release/src/app/hexwest] [out dir]
# The moments follow the start-up: the menu is up 0.6 s in. The pictures of the browser page
# (web_*.png) come from tools/web/page-shots.js.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release/src/app/hexwest}
out=${2:-$root/docs/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

shot() {  # shot NAME SIZE LANG OPTIONS... ; runs in a fresh save each time
  local name=$1 size=$2 lang=$3
  shift 3
  LANG=$lang xvfb-run -a "$game" --content "$root/content" --prefs "$work/$name.prefs" --size "$size" \
    --screenshot "$out/$name.png" "$@" >/dev/null
  echo "$name.png"
}
script() {  # script NAME LINES... : a pointer script, one "<s> down|move|up <x> <y>" a line
  local file=$work/$1.txt
  shift
  printf '%s\n' "$@" >"$file"
  echo "$file"
}

play=$(script play "2.0 down 0.5 0.6" "2.1 up 0.5 0.6")
pause=$(script pause "2.0 down 0.5 0.6" "2.1 up 0.5 0.6" "10.0 down 0.083 0.162" "10.1 up 0.083 0.162")
drag=$(script drag "2.0 down 0.5 0.6" "2.1 up 0.5 0.6" "10.0 down 0.16 0.9" "10.2 move 0.2 0.8" "10.4 move 0.35 0.45")
store=$(script store "2.0 down 0.5 0.93" "2.1 up 0.5 0.93")
# The four tiers on the board at 1080x1920: eight first figures merged into a hero at 60 s, then
# of the next ones two into a third tier and one pair into a second.
tiers=$(script tiers "2.0 down 0.5 0.6" "2.1 up 0.5 0.6" "60.00 down 0.21 0.92" "60.15 move 0.210 0.875" "60.30 move 0.21 0.83" "60.45 up 0.21 0.83" "61.20 down 0.41 0.92" "61.35 move 0.410 0.875" "61.50 move 0.41 0.83" "61.65 up 0.41 0.83" "62.40 down 0.41 0.83" "62.55 move 0.310 0.830" "62.70 move 0.21 0.83" "62.85 up 0.21 0.83" "63.60 down 0.6 0.92" "63.75 move 0.600 0.875" "63.90 move 0.6 0.83" "64.05 up 0.6 0.83" "64.80 down 0.79 0.92" "64.95 move 0.790 0.875" "65.10 move 0.79 0.83" "65.25 up 0.79 0.83" "66.00 down 0.79 0.83" "66.15 move 0.695 0.830" "66.30 move 0.6 0.83" "66.45 up 0.6 0.83" "67.20 down 0.6 0.83" "67.35 move 0.405 0.830" "67.50 move 0.21 0.83" "67.65 up 0.21 0.83" "100.00 down 0.41 0.92" "100.15 move 0.310 0.920" "100.30 move 0.21 0.92" "100.45 up 0.21 0.92" "101.20 down 0.79 0.92" "101.35 move 0.695 0.920" "101.50 move 0.6 0.92" "101.65 up 0.6 0.92" "102.40 down 0.6 0.92" "102.55 move 0.405 0.920" "102.70 move 0.21 0.92" "102.85 up 0.21 0.92" "103.60 down 0.6 0.83" "103.75 move 0.505 0.830" "103.90 move 0.41 0.83" "104.05 up 0.41 0.83")

shot promo 540x960 en_US.UTF-8 --seed 1 --at 0.3
shot main_panel 540x960 en_US.UTF-8 --seed 1 --at 2
shot level 540x960 en_US.UTF-8 --seed 1 --bot greedy --at 28
shot level_phone 1080x2340 en_US.UTF-8 --seed 1 --bot greedy --at 43
shot level_360 360x780 en_US.UTF-8 --seed 1 --bot greedy --at 28
shot pause_360 360x780 en_US.UTF-8 --seed 1 --script "$pause" --at 11
shot drag_360 360x780 en_US.UTF-8 --seed 1 --script "$drag" --at 10.5
shot store 540x960 en_US.UTF-8 --seed 1 --script "$store" --at 4
shot tiers 1080x1920 en_US.UTF-8 --seed 1 --script "$tiers" --at 106.5
for lang in en zh; do
  locale=$([ $lang = zh ] && echo zh_CN.UTF-8 || echo en_US.UTF-8)
  shot main_panel_$lang 360x780 $locale --seed 8 --bot greedy --at 1.1
  shot settings_$lang 360x780 $locale --seed 8 --bot greedy --at 5.0
  shot level_$lang 360x780 $locale --seed 1 --script "$play" --at 13
  shot result_win_$lang 360x780 $locale --seed 8 --bot greedy --at 105.0
  shot result_lose_$lang 360x780 $locale --seed 8 --bot idle --at 134.0
done
cp "$out/result_win_en.png" "$out/result_win.png"
cp "$out/pause_360.png" "$work/pause_en.png"
shot pause_zh 360x780 zh_CN.UTF-8 --seed 1 --script "$pause" --at 11

# The campaign's end: a save one state short of it, then the planner wins the fifteenth.
sim=$(dirname "$game")/hexwest-sim
if [ -x "$sim" ]; then
  for lang in en zh; do
    locale=$([ $lang = zh ] && echo zh_CN.UTF-8 || echo en_US.UTF-8)
    "$sim" --content "$root/content" --start-level 15 --prefs "$work/ending_$lang.prefs" --seconds 0.5 --bot idle >/dev/null
    shot ending_$lang 540x960 $locale --seed 2 --bot planner --at 126.4
  done
else
  echo "no $sim: the ending pictures are left as they were"
fi
