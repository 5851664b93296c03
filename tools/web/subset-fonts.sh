#!/usr/bin/env bash
# Cuts the UI fonts down to the characters the game can show, for the browser build's data:
# printable ASCII plus every other character written in the sources and the content (both
# languages' tables of player texts in content/strings.json, the dash and the dots). Output keeps the file names the
# renderer's font finder looks for, so the game finds them as it finds the system's.
# Usage: tools/web/subset-fonts.sh <output dir>
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
mkdir -p "$out"
command -v pyftsubset >/dev/null || { echo "subset-fonts: pyftsubset missing (scripts/install-web-deps.sh)" >&2; exit 1; }

dirs=()
if [ -n "${HEXWEST_FONT_DIR:-}" ]; then dirs=("$HEXWEST_FONT_DIR"); else
  IFS=: read -r -a xdg <<< "${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
  for d in "${xdg[@]}"; do dirs+=("$d/fonts"); done
fi
find_font() {
  local d f
  for d in "${dirs[@]}"; do
    [ -d "$d" ] || continue
    f="$(find "$d" -name "$1" -type f -print -quit 2>/dev/null)"
    if [ -n "$f" ]; then echo "$f"; return 0; fi
  done
  return 1
}

text="$out/.glyphs.txt"
{
  printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~'
  # Every non-ASCII character of the game's own text (comments included: a few glyphs more
  # cost nothing next to a missed one).
  cat $(find "$repo/src" "$repo/content" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.json' \)) |
    LC_ALL=C.UTF-8 grep -o '[^[:print:][:space:]]\|[^ -~]' || true
} | tr -d '\n' > "$text"

subset() {  # <font file name> [face number]
  local src
  if ! src="$(find_font "$1")"; then echo "subset-fonts: $1 not found (skipped)" >&2; return 0; fi
  pyftsubset "$src" --font-number="${2:-0}" --text-file="$text" --output-file="$out/$1" \
    --layout-features='' --no-hinting --desubroutinize --notdef-outline --name-IDs='1,2' --drop-tables+=DSIG
}
subset DejaVuSans.ttf
subset DejaVuSans-Bold.ttf
# The first face of the collection, written as a plain font under the collection's name:
# the renderer reads face 0 of it either way.
subset wqy-microhei.ttc 0
[ -f "$out/DejaVuSans.ttf" ] || { echo "subset-fonts: no DejaVuSans.ttf (install fonts-dejavu-core)" >&2; exit 1; }
rm -f "$text"
