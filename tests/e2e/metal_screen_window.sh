#!/usr/bin/env bash
# The metal screen in the real window, from a fresh save: the 고철 button opens it, the first
# creator is bought for nothing, its bar fills and "+1" pops, taps on the field help it, the
# speed-up is confirmed and locks its button, and back on the main screen the metal keeps
# rising. A restart finds the speed-up still locked and the creator is dragged; another
# restart finds it where it was dropped. Screenshots stay in $SCRAPLINE_SHOTS when it is set.
# Frames take longer on a busy machine, so the balance is bounded rather than exact: at most 3
# when leaving, and 12 seconds at 200 units per metal (the speed-up) add at least 3 more.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup metal
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1

cat > "$dir/first.txt" <<SCRIPT
frames 20
click CreateMetalButton
frames 10
screenshot $shots/metal_empty.png
shown SpeedUpButton/Mask no
click BuyButton
frames 30
expect MetalCreatorCountData == 1
screenshot $shots/metal_bought.png
wait 7.8
screenshot $shots/metal_payout.png
expect PlayerMetalData == 1
tap 400 520
frames 2
tap 400 520
frames 2
tap 400 520
frames 2
expect MetalCreatorAmountData0 >= 60
click SpeedUpButton
frames 5
screenshot $shots/metal_popup.png
click SpeedUpConfirmButton
frames 10
shown SpeedUpPopup no
shown SpeedUpButton/Mask yes
screenshot $shots/metal_locked.png
click BackButton
frames 10
expect PlayerMetalData <= 3
wait 12
screenshot $shots/main_after.png
expect PlayerMetalData >= 4
quit
SCRIPT

cat > "$dir/second.txt" <<SCRIPT
frames 20
click CreateMetalButton
frames 20
shown SpeedUpButton/Mask yes
dragobject MetalCreator 380 450 0.5
frames 10
screenshot $shots/metal_dragged.png
quit
SCRIPT

cat > "$dir/third.txt" <<SCRIPT
frames 20
click CreateMetalButton
frames 20
screenshot $shots/metal_restart.png
expect MetalCreatorCountData == 1
shown SpeedUpButton/Mask yes
quit
SCRIPT

play() {
  local run=("$scrapline" --save "$db" --seed 5 --window 540x960 --script "$1")
  SDL_AUDIODRIVER=dummy "${run[@]}" 2> "$dir/err.txt" || { cat "$dir/err.txt"; exit 1; }
  if grep -q "warning: ui:" "$dir/err.txt"; then
    echo "a control's binding failed:"; grep "warning: ui:" "$dir/err.txt"; exit 1
  fi
}
# get KEY: the stored value of KEY as the dump writes it (empty when absent).
get() { "$scrapline" prefs dump --save "$db" | grep "^  \"$1\":" | sed 's/.*"value": //; s/}.*//' || true; }

play "$dir/first.txt"
x0=$(get MetalCreatorPosXData0); z0=$(get MetalCreatorPosZData0)
locked=$(get MetalSpeedUpCoolTimeData)
# After a restart, still locked: the creator is dragged and its new place stored.
play "$dir/second.txt"
x1=$(get MetalCreatorPosXData0); z1=$(get MetalCreatorPosZData0)
[ -n "$x0" ] && [ "$x1 $z1" != "$x0 $z0" ] ||
  { echo "the drag stored no new place ($x0 $z0 -> $x1 $z1)"; exit 1; }
play "$dir/third.txt"
# The drop is stored once; the restart reads it back and moves nothing.
[ "$(get MetalCreatorPosXData0)" = "$x1" ] && [ "$(get MetalCreatorPosZData0)" = "$z1" ] ||
  { echo "the creator moved across the restart"; exit 1; }
[ "$(get MetalSpeedUpCoolTimeData)" = "$locked" ] || { echo "the cooldown moment changed"; exit 1; }

expect_drawn "$shots" metal_empty metal_bought metal_payout metal_locked metal_dragged main_after metal_restart
echo "metal screen in the window: ok"
