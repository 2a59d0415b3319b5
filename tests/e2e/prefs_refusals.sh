#!/usr/bin/env bash
# `prefs set` refuses what does not parse and changes nothing.
set -euo pipefail
scrapline="$1"
# Only prefs commands run here: no game starts, so no --seed is needed.
source "$(dirname "$0")/common.sh"
e2e_setup p
"$scrapline" prefs set PlayerCoinData int 500 --save "$db"
for bad in "PlayerCoinData int 12x" "PlayerCoinData float 1.5" "Bad-Key int 1" "PlayerCoinData int 99999999999" "PlayerCoinData blob 1"; do
  # shellcheck disable=SC2086
  if "$scrapline" prefs set $bad --save "$db" 2>/dev/null; then echo "accepted: $bad"; exit 1; fi
done
"$scrapline" prefs dump --save "$db" | grep -q '"PlayerCoinData": {"kind": "int", "value": 500}' \
  || { echo "the value changed"; "$scrapline" prefs dump --save "$db"; exit 1; }
echo "prefs refusals: ok"
