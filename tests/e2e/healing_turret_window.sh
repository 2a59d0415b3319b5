#!/usr/bin/env bash
# The healing turret in the real window: its create row sits after the other ordinary kinds in
# the turret menu, buying it for metal places ordinary kind 3, and a battle with it runs.
# Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup healing
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 4
set_pref PlayerMetalData int 1000
seed_turrets 1 0

cat > "$dir/buy.txt" <<SCRIPT
frames 20
click TurretMenuButton
frames 5
press 270 260
frames 2
move 270 500
frames 2
move 270 840
frames 2
release 270 840
frames 2
press 270 260
frames 2
move 270 400
frames 2
release 270 400
frames 30
screenshot $shots/healing_row.png
expect-text TurretMedicCreateRow/Title 치료 포탑 구매
click TurretMedicCreateRow/BuyButton
frames 30
expect TurretCountData == 2
expect TurretNumberData1 == 3
expect TurretCountData3 == 1
expect PlayerMetalData == 980
click StartBattleButton
frames 3
click NormalBattleButton
wait 4
screenshot $shots/healing_battle.png
quit
SCRIPT
run=("$scrapline" --save "$db" --seed 5 --window 540x960 --script "$dir/buy.txt")
SDL_AUDIODRIVER=dummy "${run[@]}"
echo "healing turret in the window: ok"
