#!/usr/bin/env bash
# What has no place in a browser says so and stops: the desktop tools' commands and --watch.
# usage: web_refusals.sh WEB_GAME_JS
set -euo pipefail
web_js="$1"
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp)"
trap 'rm -f "$out" "$out.db"' EXIT
status=0
for words in "prefs dump" "save export /tmp/x.db" "simulate --seeds 1 --seconds 1" "--watch"; do
  # shellcheck disable=SC2086  # the words are separate arguments
  if node --no-experimental-fetch "$here/run_game.js" "$web_js" - "$out.db" -- $words \
    >"$out" 2>&1; then
    echo "'$words' ran in the web build"
    status=1
  elif ! grep -q "not available in the web build" "$out"; then
    echo "'$words' failed without saying it is not available on the web:"
    cat "$out"
    status=1
  fi
done
[ "$status" = 0 ] && echo "the web build refuses the desktop's tools"
exit "$status"
