#!/usr/bin/env bash
# Installs what the browser build and its tests need, on top of scripts/install-deps.sh:
# Debian's emscripten (with node-acorn, which its optimiser loads through NODE_PATH),
# fonttools (pyftsubset) for subsetting the fonts, Debian's chromium for the headless browser test, and
# playwright-core from npm (it drives that chromium; it never downloads a browser of its own).
# Usage: scripts/install-web-deps.sh [--no-browser]
set -euo pipefail
cd "$(dirname "$0")/.."

web=(emscripten node-acorn binaryen fonttools)
if [ "${1:-}" != "--no-browser" ]; then
  web+=(chromium)
fi
scripts/install-deps.sh "${web[@]}"

if [ "${1:-}" != "--no-browser" ] && [ ! -d tests/web/node_modules/playwright-core ]; then
  command -v npm >/dev/null || scripts/install-deps.sh npm
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
