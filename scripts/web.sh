#!/usr/bin/env bash
# Builds the web version of the game into build/web/ (a static folder: the page, scrapline.js,
# scrapline.wasm and scrapline.data) and serves it for a try.
# usage: scripts/web.sh [--build-only] [--all | --bench] [--address ADDRESS] [--port PORT]
#   --build-only        build, do not serve
#   --all               build the web unit tests too (scripts/test.sh runs them)
#   --bench             build the game-step benchmark for the web (scripts/web-bench.sh runs it)
#   --address ADDRESS   serve on ADDRESS instead of 127.0.0.1, e.g. 0.0.0.0 for a phone on the
#                       same network
#   --port PORT         serve on PORT instead of 8080
# The page's second-tab guard (Web Locks), its offline copy (service worker) and its request for
# persistent storage need a secure context: http://127.0.0.1 and http://localhost are one, any
# other address is one only over HTTPS. Over plain HTTP from another address the game plays,
# but without those three.
set -euo pipefail
cd "$(dirname "$0")/.."
address=127.0.0.1
port=8080
serve=1
target=(--target scrapline)
bench=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --all) target=() ;;
    --bench) target=(--target bench_game_held_battle); bench=ON ;;
    --address) address="${2:?--address needs a value}"; shift ;;
    --port) port="${2:?--port needs a value}"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--all | --bench] [--address ADDRESS] [--port PORT]" >&2
       exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh >&2
# shellcheck source=scripts/web-env.sh
source scripts/web-env.sh
SCRAPLINE_WEB_PREFIX="$(bash scripts/web-libs.sh)"
export SCRAPLINE_WEB_PREFIX
# The libraries' folder changes with their versions: then the build starts afresh.
fresh=()
cache=build/web-cmake/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qxF "SCRAPLINE_WEB_PREFIX:UNINITIALIZED=$SCRAPLINE_WEB_PREFIX" "$cache"; then
  fresh=(--fresh)
fi
cmake --preset web "${fresh[@]}" -DSCRAPLINE_BUILD_BENCH="$bench" >/dev/null
cmake --build --preset web -j "${SCRAPLINE_JOBS:-$(nproc)}" "${target[@]}"
echo "web: the page is in build/web/"
if [ "$serve" = 1 ]; then
  echo "web: serving on http://$address:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind "$address" --directory build/web "$port"
fi
