#!/usr/bin/env bash
# Installs what is needed, builds and runs every test through CTest.
# usage: scripts/test.sh [debug|release|asan]   (default: debug)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# End-to-end tests open real windows: give them a virtual display when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$(nproc)"
fi
exec ctest --preset "$preset" -j "$(nproc)"
