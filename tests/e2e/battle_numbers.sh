#!/usr/bin/env bash
# The normal battle's numbers live in its controller's data: a copy of the data with a larger
# health curve plays otherwise than the game's own; a number out of its range is refused with
# its place; an enemy's own health, which the normal battle overwrites, gets a note.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup numbers
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2
data_src="$(dirname "$0")/../../data"
battle=templates/NormalBattleManager.json

copy() { rm -rf "$dir/$1"; cp -r "$data_src" "$dir/$1"; }
sim() { "$scrapline" simulate --data "$1" --save "$db" --seeds 2 --seconds 40; }

copy tougher
sed -i 's/"healthSpan": 49970,/"healthSpan": 99940,/' "$dir/tougher/$battle"
grep -q '"healthSpan": 99940,' "$dir/tougher/$battle"
"$scrapline" check-data "$dir/tougher" > /dev/null
sim "$data_src" > "$dir/game.txt"
sim "$dir/tougher" > "$dir/tougher.txt"
if cmp -s "$dir/game.txt" "$dir/tougher.txt"; then
  echo "twice the health curve played the same"; exit 1
fi

copy broken
sed -i 's/"levelFactor": 0.25,/"levelFactor": 1000,/' "$dir/broken/$battle"
code=0
out=$("$scrapline" check-data "$dir/broken" 2>&1) || code=$?
[ "$code" -eq 1 ] || { echo "check-data took a level factor of 1000: $out"; exit 1; }
grep -qF "$battle: components[0].levelFactor: expected a number from 0 to 100, got 1000" <<< "$out" ||
  { echo "unexpected refusal: $out"; exit 1; }

copy dead
sed -i 's/"damage": 9,/"damage": 5000,/' "$dir/dead/templates/EnemySlime.json"
out=$("$scrapline" check-data "$dir/dead")
grep -qF "templates/EnemySlime.json: components[0].damage: note: the normal battle sets the damage" \
  <<< "$out" || { echo "no note on the overwritten damage: $out"; exit 1; }
grep -q "no problems, 1 note" <<< "$out"
echo "battle numbers: ok"
