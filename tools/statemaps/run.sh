#!/usr/bin/env bash
# Regenerates content/states/*.json, content/states/PROVENANCE.md and content/campaign_map.json
# from the pinned us-atlas boundaries. Arguments (state codes, "campaign") limit the rebuild.
set -euo pipefail
cd "$(dirname "$0")"
npm ci --no-audit --no-fund --loglevel=error
node generate.mjs "$@"
