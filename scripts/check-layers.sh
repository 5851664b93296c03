#!/usr/bin/env bash
# Fails when an include crosses the layers downwards-only rule of src/ (see the README):
#   engine/  includes nothing above it (no game folder, scene/, render/ or app/);
#   render/  reads engine state only (no game folder, scene/ or app/);
#   scene/   assembles the game folders and includes no render/ or app/;
#   game folders include no scene/, render/ or app/;
#   SDL only in app/desktop, Emscripten only in app/web.
# Usage: scripts/check-layers.sh [src folder, default the project's src/]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

game="core progression hexmap level units bases board ui effects services"
status=0

# Lists the includes of folder $1 that name a top folder out of $2.
forbid() {
  local folder=$1 pattern
  [ -d "$folder" ] || return 0
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($(echo $2 | tr ' ' '|'))/"
  if grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$folder"; then
    echo "check-layers: $folder/ must not include $2" >&2
    status=1
  fi
}
# Lists the system headers of the whole tree named by $1 outside folder $2.
confine() {
  local header=$1 home=$2
  if grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*<$header" . |
      grep -v "^\./$home/"; then
    echo "check-layers: <$header...> belongs in $home/ only" >&2
    status=1
  fi
}

forbid engine "$game scene render app"
forbid render "$game scene app"
forbid scene "render app"
for folder in $game; do forbid "$folder" "scene render app"; done
confine SDL app/desktop
confine emscripten app/web

[ $status = 0 ] && echo "check-layers: every include keeps to its layer"
exit $status
