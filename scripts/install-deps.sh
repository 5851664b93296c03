#!/usr/bin/env bash
# Installs the Debian packages the build needs, skipping those already present.
# Usage: scripts/install-deps.sh [extra package ...]
set -euo pipefail

# The desktop game: SDL2 window and audio, GL ES 3 through Mesa, stb for fonts and PNGs, a
# Latin and a CJK font for the texts, and Xvfb with Mesa's software GL for the window tests.
desktop=(libsdl2-dev libgles-dev libegl-dev libstb-dev fonts-dejavu-core fonts-wqy-microhei xvfb xauth libgl1-mesa-dri)
packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev "${desktop[@]}" "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
