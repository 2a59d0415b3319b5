#!/usr/bin/env bash
# Battle speed and pause in the real window, from the same seeded save: a battle at x1 for 60
# seconds of wall time and one at x3 for 20 seconds reach about the same stage; the x3 battle
# is then paused, and the picture, the stage and the balances stay as they were until the back
# key resumes it; quitting shows the battle report. Screenshots stay in $SCRAPLINE_SHOTS when
# it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup speed
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2 zigzag
# Turrets that outlast a minute of waves, so both battles run their whole time.
set_pref AttributeTurretHealthData int 100
set_pref AttributeTurretAttackData int 20
cp "$db" "$dir/seed.db"

play() {  # play SAVE SCRIPT
  local run=("$scrapline" --save "$1" --seed 11 --window 540x960 --script "$2")
  SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/out.txt" 2>&1 || { grep -v '^info' "$dir/out.txt"; exit 1; }
}
stored() { "$scrapline" prefs dump --save "$1" | sed -n "s/.*\"$2\": {\"kind\": \"[a-z]*\", \"value\": \"\{0,1\}\([-0-9]*\).*/\1/p"; }

cat > "$dir/x1.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click NormalBattleButton
wait 60
click QuitBattleButton
frames 5
quit
SCRIPT
cp "$dir/seed.db" "$dir/x1.db"
play "$dir/x1.db" "$dir/x1.txt"
x1=$(stored "$dir/x1.db" NormalStageData)

cat > "$dir/x3.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click NormalBattleButton
click BattleSpeedButton
click BattleSpeedButton
wait 20
screenshot $shots/x3.png
click PauseBattleButton
frames 3
screenshot $shots/paused1.png
wait 4
screenshot $shots/paused2.png
expect BattleSpeedData == 3
back
wait 2
click QuitBattleButton
frames 5
screenshot $shots/report.png
quit
SCRIPT
cp "$dir/seed.db" "$dir/x3.db"
play "$dir/x3.db" "$dir/x3.txt"
x3=$(stored "$dir/x3.db" NormalStageData)
echo "stage reached: x1 in 60 s: $x1, x3 in 20 s: $x3"

if cmp -s "$shots/paused1.png" "$shots/paused2.png"; then :; else
  echo "the paused battle moved"; exit 1
fi
# About the same stage: the x3 battle fought 60 game seconds in 20 of wall time.
if [ "$x1" -lt 3 ] || [ $((x3 * 10)) -lt $((x1 * 7)) ] || [ $((x3 * 10)) -gt $((x1 * 14)) ]; then
  echo "x3 in 20 s reached stage $x3, x1 in 60 s stage $x1"; exit 1
fi
expect_drawn "$shots" x3 paused1 report
echo "battle speed and pause in the window: ok"
