#!/usr/bin/env bash
# Runs the browser tests: the page with a stand-in game, then the built game in headless
# Chromium. Installs the test driver from the lock file when it is missing or out of date.
# usage: tests/web/run.sh [WEB_DIR [DESKTOP_PROGRAM]]
#   WEB_DIR          the built web folder (default build/web); SCRAPLINE_WEB_PAGE_ONLY=1 runs
#                    the page tests alone, without it
#   DESKTOP_PROGRAM  the desktop build, for comparing stored numbers (default build/debug/app/scrapline)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
export SCRAPLINE_WEB_DIR="$(realpath -m "${1:-$repo/build/web}")"
export SCRAPLINE_DESKTOP="$(realpath -m "${2:-$repo/build/debug/app/scrapline}")"
cd "$here"
stamp="node_modules/.package-lock.json"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt "$stamp" ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
# One file at a time (Debian's node 18 has no --test-concurrency); tests in a file run in order.
node --test page.test.mjs
if [ "${SCRAPLINE_WEB_PAGE_ONLY:-0}" != 1 ]; then
  node --test game.test.mjs
fi
