#!/usr/bin/env bash
# A first headless run writes exactly the first-run keys, and a script check of a stored
# value that does not hold ends the run with code 3.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup x

"$scrapline" --headless --seed 3 --save "$db" --frames 5
"$scrapline" prefs dump --save "$db" > "$dir/dump.json"
expected='{
  "BGMVolume": {"kind": "float", "value": 0.5},
  "NormalStageData": {"kind": "int", "value": 1},
  "PlayerLevelData": {"kind": "int", "value": 1},
  "PlayerMaxTurretCountData": {"kind": "int", "value": 1},
  "SFXVolume": {"kind": "float", "value": 0.5},
  "TimeRecordData": {"kind": "text", "value": "0"}
}'
if [ "$(cat "$dir/dump.json")" != "$expected" ]; then
  echo "first-run store differs:"; cat "$dir/dump.json"; exit 1
fi

printf 'frames 2\nexpect NormalStageData == 1\nexpect PlayerCoinData > 0\nquit\n' > "$dir/check.txt"
set +e
"$scrapline" --headless --seed 3 --save "$db" --script "$dir/check.txt" 2> "$dir/err.txt"
code=$?
set -e
if [ "$code" -ne 3 ]; then echo "expected exit code 3, got $code"; cat "$dir/err.txt"; exit 1; fi
grep -q "check.txt:3" "$dir/err.txt" || { echo "the failing line is not named:"; cat "$dir/err.txt"; exit 1; }
echo "first run store: ok"
