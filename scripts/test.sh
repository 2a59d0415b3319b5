#!/usr/bin/env bash
# Installs what is needed, builds and runs every test through CTest: the desktop suite, then
# (for the default debug run) the web build with its unit suites under node.
# usage: scripts/test.sh [debug|release|asan] [--no-web]   (default: debug)
#   --no-web (or SCRAPLINE_SKIP_WEB=1) skips the web part for a quick desktop run.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
skip_web="${SCRAPLINE_SKIP_WEB:-0}"
for arg in "$@"; do
  case "$arg" in
    --no-web) skip_web=1 ;;
    debug | release | asan) preset="$arg" ;;
    *) echo "usage: scripts/test.sh [debug|release|asan] [--no-web]" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# End-to-end tests open real windows: give them a virtual display when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$(nproc)"
else
  ctest --preset "$preset" -j "$(nproc)"
fi

# The web build is the same code for another machine: one optimised build, once per run.
if [ "$preset" != debug ] || [ "$skip_web" = 1 ]; then
  exit 0
fi
bash scripts/web.sh --build-only --all
# shellcheck source=scripts/web-env.sh
source scripts/web-env.sh
ctest --preset web -j "$(nproc)"
# The page with the game in headless Chromium, as a phone; the desktop build reads its saves.
bash tests/web/run.sh build/web "build/$preset/app/scrapline"
