#!/usr/bin/env bash
# A normal battle in the real window: three turrets seeded in the store, the battle started
# from the battle menu, waves fought, screenshots taken, the battle quit; afterwards the stage
# has advanced and coins were earned. Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup battle
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2 zigzag

cat > "$dir/battle.txt" <<SCRIPT
frames 20
screenshot $shots/main.png
click StartBattleButton
frames 3
click NormalBattleButton
wait 9
screenshot $shots/battle1.png
wait 6
screenshot $shots/battle2.png
stats
wait 12
screenshot $shots/battle3.png
click QuitBattleButton
frames 10
screenshot $shots/end.png
expect NormalStageData >= 2
expect PlayerCoinData > 0
quit
SCRIPT

run=("$scrapline" --save "$db" --seed 11 --window 540x960 --script "$dir/battle.txt")
SDL_AUDIODRIVER=dummy "${run[@]}"

expect_drawn "$shots" main battle1 battle2 battle3 end
if cmp -s "$shots/battle1.png" "$shots/battle2.png"; then echo "the battle did not move"; exit 1; fi
echo "normal battle in the window: ok"
