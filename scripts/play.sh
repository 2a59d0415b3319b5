#!/usr/bin/env bash
# Installs what is needed, builds the release program and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target scrapline
exec ./build/release/app/scrapline "$@"
