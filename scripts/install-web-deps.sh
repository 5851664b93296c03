#!/usr/bin/env bash
# Installs what the browser build and its tests need, on top of scripts/install-deps.sh:
# Debian's emscripten (with node-acorn, which its optimiser loads through NODE_PATH),
# fonttools (pyftsubset) for subsetting the fonts, python3-brotli for tools/web/serve.py, and for
# the browser tests Debian's chromium,
# firefox-esr and WebKitGTK's WebDriver (with its MiniBrowser), driven by playwright-core and
# puppeteer-core from npm (neither downloads a browser of its own).
# Usage: scripts/install-web-deps.sh [--no-browser]
set -euo pipefail
cd "$(dirname "$0")/.."

web=(emscripten node-acorn binaryen fonttools python3-brotli)
if [ "${1:-}" != "--no-browser" ]; then
  web+=(chromium firefox-esr webkit2gtk-driver)
fi
scripts/install-deps.sh "${web[@]}"

if [ "${1:-}" != "--no-browser" ] && { [ ! -d tests/web/node_modules/playwright-core ] ||
                                       [ ! -d tests/web/node_modules/puppeteer-core ]; }; then
  command -v npm >/dev/null || scripts/install-deps.sh npm
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
