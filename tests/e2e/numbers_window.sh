#!/usr/bin/env bash
# Readable numbers and purchase feedback in the real window: 10-digit balances fit their pills
# with the Korean-units switch off and on, the switch is kept, a price the balance cannot pay
# is tinted and still answers with the warning, and the back key closes the topmost menu
# first. Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup numbers
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerCoinData int 1999999999
set_pref PlayerGemData int 1999999999
set_pref PlayerMetalData int 1234567890

# The back key: the boss menu opened over the battle menu closes first (its entry is then
# reachable again), then both close and the settings button is reachable.
cat > "$dir/numbers.txt" <<SCRIPT
frames 20
screenshot $shots/digits.png
click StartBattleButton
frames 2
click BossMenuButton
frames 2
back
frames 2
click BossMenuButton
frames 2
back
frames 2
back
frames 2
click SettingsButton
frames 2
click ShortNumberToggle
frames 2
expect ShortNumberData == 1
back
frames 2
screenshot $shots/units.png
quit
SCRIPT

run=("$scrapline" --save "$db" --seed 11 --window 540x960 --script "$dir/numbers.txt")
SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/out.txt" 2>&1 || { grep -v '^info' "$dir/out.txt"; exit 1; }

# A poor save: every attribute price but the cheapest is tinted.
set_pref PlayerCoinData int 150
set_pref PlayerGemData int 0
cat > "$dir/prices.txt" <<SCRIPT
frames 20
click AttributeMenuButton
frames 3
click CriticalRow/BuyButton
frames 2
screenshot $shots/greyed.png
expect AttributeTurretCriticalData == 0
expect PlayerCoinData == 150
quit
SCRIPT
run=("$scrapline" --save "$db" --seed 11 --window 540x960 --script "$dir/prices.txt")
SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/out.txt" 2>&1 || { grep -v '^info' "$dir/out.txt"; exit 1; }

# With the switch on, the shop's packs, the boss rewards and the rows' prices follow it too;
# each stays on one line in its place.
set_pref PlayerCoinData int 1999999999
set_pref AttributeTurretAttackData int 99
cat > "$dir/switched.txt" <<SCRIPT
frames 20
click ShopButton
frames 20
expect-text CoinPack5Button/CoinText 1000만
expect-text CoinPack4Button/GemText 3000
screenshot $shots/shop_units.png
frames 2
back
frames 2
click AttributeMenuButton
frames 20
expect-text AttackRow/BuyButton/Price 1만 9801
screenshot $shots/row_units.png
frames 2
back
frames 2
click StartBattleButton
frames 2
click BossMenuButton
frames 2
expect-text BossButton6/Reward/CoinText 120만
quit
SCRIPT
run=("$scrapline" --save "$db" --seed 11 --window 540x960 --script "$dir/switched.txt")
SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/out.txt" 2>&1 || { grep -v '^info' "$dir/out.txt"; exit 1; }

if cmp -s "$shots/digits.png" "$shots/units.png"; then echo "the switch changed nothing"; exit 1; fi
echo "numbers and prices in the window: ok"
