#!/usr/bin/env bash
# The upgrade menus' rows buy levels with the coins of a battle: each buy button takes the
# price shown and raises the stored level; without enough coins nothing changes.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup rows
set_pref TutorialFinished int 1
set_pref PlayerCoinData int 500
cat > "$dir/buy.txt" <<'SCRIPT'
frames 5
click AttributeMenuButton
frames 3
click AttackRow/BuyButton
frames 2
expect AttributeTurretAttackData == 1
expect PlayerCoinData == 400
click AttackRow/BuyButton
frames 2
expect AttributeTurretAttackData == 2
expect PlayerCoinData == 101
click AttackRow/BuyButton
frames 2
expect AttributeTurretAttackData == 2
expect PlayerCoinData == 101
click AttributeMenuCloseButton
frames 2
click TurretMenuButton
frames 3
click TurretCannonAttackRow/BuyButton
frames 2
expect TurretAttackData0 == 1
expect PlayerCoinData == 1
quit
SCRIPT
"$scrapline" --headless --seed 3 --save "$db" --script "$dir/buy.txt"
echo "upgrade rows: ok"
