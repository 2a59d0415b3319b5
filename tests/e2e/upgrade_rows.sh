#!/usr/bin/env bash
# The upgrade menus' rows buy levels with the coins of a battle: each buy button takes the
# price shown and raises the stored level; without enough coins nothing changes. A row at its
# maximum reads MAX and looks done (no price, no currency icon, a done mark), and a press on
# it only says so.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup rows
set_pref TutorialFinished int 1
set_pref PlayerCoinData int 500
set_pref AttributeTurretCountData int 9
set_pref PlayerGemData int 5000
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
shown TurretCannonAttackRow/BuyButton/Done no
shown TurretCannonAttackRow/BuyButton/Icon yes
click TurretMenuCloseButton
frames 2
click AttributeMenuButton
frames 3
expect-text CountRow/Level MAX
shown CountRow/BuyButton/Price no
shown CountRow/BuyButton/Icon no
shown CountRow/BuyButton/Done yes
shown AttackRow/BuyButton/Done no
click CountRow/BuyButton
frames 2
expect-text WarningText 최대 레벨입니다
expect PlayerGemData == 5000
expect AttributeTurretCountData == 9
quit
SCRIPT
"$scrapline" --headless --seed 3 --save "$db" --script "$dir/buy.txt"
echo "upgrade rows: ok"
