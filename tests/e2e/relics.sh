#!/usr/bin/env bash
# Relics in the real window: with 500 gems every row of the relic menu reads "미보유"; the
# draw button takes 200 gems, pops up the relic's name and turns its row green with "LV.1".
# A second, headless run with nine relics full draws the giant hammer, whose bonus reaches
# the placed turret's damage at once. Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup relics
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerGemData int 500
set_pref PlayerMaxTurretCountData int 1
seed_turrets 1 0
relics=(GiantHammer Knife DragonEye LegendaryPotion MysteriousApple AncientCoin TreasureChest
        HolyWater VersatileKey LuckyClover)

# The list scrolls: a drag upwards brings its last rows into view.
cat > "$dir/draw.txt" <<SCRIPT
frames 20
click RelicMenuButton
frames 5
screenshot $shots/relic_menu.png
click RelicPurchaseButton
frames 5
screenshot $shots/relic_popup.png
expect PlayerGemData == 300
click RelicGetConfirmButton
frames 5
screenshot $shots/relic_menu_top.png
press 270 250
frames 2
move 270 550
frames 2
move 270 850
frames 2
release 270 850
frames 30
screenshot $shots/relic_menu_bottom.png
quit
SCRIPT
run=("$scrapline" --save "$db" --seed 7 --window 540x960 --script "$dir/draw.txt")
SDL_AUDIODRIVER=dummy "${run[@]}"
owned=0
for relic in "${relics[@]}"; do
  level=$("$scrapline" prefs dump --save "$db" |
          sed -n "s/.*\"Relic${relic}Data\": {\"kind\": \"int\", \"value\": \([0-9-]*\)}.*/\1/p")
  case "${level:-0}" in
    0) ;;
    1) owned=$((owned + 1)) ;;
    *) echo "Relic${relic}Data is $level after one draw"; exit 1 ;;
  esac
done
if [ "$owned" -ne 1 ]; then echo "$owned relics owned after one draw"; exit 1; fi

# Nine relics full: the draw can only be the hammer (+10% attack at its first level).
for relic in "${relics[@]:1}"; do set_pref "Relic${relic}Data" int 10; done
set_pref PlayerGemData int 500
cat > "$dir/hammer.txt" <<'SCRIPT'
frames 5
click RelicMenuButton
frames 3
click RelicPurchaseButton
frames 3
expect RelicGiantHammerData == 1
expect PlayerGemData == 300
click RelicGetConfirmButton
frames 2
click RelicPurchaseButton
frames 3
expect RelicGiantHammerData == 2
expect PlayerGemData == 100
click RelicGetConfirmButton
frames 2
# 100 gems do not pay for the next level: nothing changes.
click RelicPurchaseButton
frames 3
expect RelicGiantHammerData == 2
expect PlayerGemData == 100
quit
SCRIPT
"$scrapline" --headless --save "$db" --seed 7 --script "$dir/hammer.txt" --log "$dir/hammer.log"
damage=($(sed -n 's/.*DAMAGE SET: \([0-9]*\).*/\1/p' "$dir/hammer.log"))
first="${damage[0]}" last="${damage[${#damage[@]} - 1]}"
# trunc(15 × 1.2) with the hammer at +20%.
if [ "$first" -ne 15 ] || [ "$last" -ne 18 ]; then
  echo "turret damage went from $first to $last, expected 15 to 18"; exit 1
fi
echo "relics: ok"
