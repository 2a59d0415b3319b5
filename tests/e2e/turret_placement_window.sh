#!/usr/bin/env bash
# Turrets are arranged, inspected, removed and bought in the real window: moving mode drags a
# turret to a new place that survives a restart; a tap selects a turret (range ring and remove
# button), the popup's confirmation removes it and the count text falls; the turret menu's
# create row buys a turret for 10 metal, which appears at a free place on the field.
# SCRAPLINE_SHOTS=DIR keeps the screenshots there.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup placement
shots="${SCRAPLINE_SHOTS:-$dir}"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 5
set_pref PlayerMetalData int 10
seed_turrets 3 3
run() { SDL_AUDIODRIVER=dummy "$scrapline" --save "$db" --seed 3 --window 540x960 --script "$1"; }

# Pixels from the bottom left at 540 x 960: the turrets at x = -3, 0, 3 stand at
# (148, 455), (270, 455) and (392, 455); (300, 300) is ground near the field's front edge.
cat > "$dir/move.txt" <<SCRIPT
frames 5
click MoveTurretToggle
frames 2
expect-text MoveTurretToggle/Caption 이동 확정
screenshot $shots/moving.png
drag 270 455 300 300 0.5
frames 2
expect TurretPosZData1 < -2
expect TurretPosXData1 > 0.5
click MoveTurretToggle
frames 2
expect-text MoveTurretToggle/Caption 포탑 이동
quit
SCRIPT
run "$dir/move.txt"
# The dropped place, as `prefs dump` shows it.
place() { "$scrapline" prefs dump --save "$db" | grep -E "\"TurretPos[XZ]Data$1\"" | sed "s/Data$1/Data/"; }
place 1 > "$dir/moved.txt"
cat "$dir/moved.txt"

cat > "$dir/restart.txt" <<SCRIPT
frames 5
expect TurretPosZData1 < -2
screenshot $shots/restarted.png
tap 148 455
frames 3
screenshot $shots/selected.png
click RemoveTurretButton
frames 2
click RemoveTurretConfirmButton
frames 2
expect TurretCountData == 2
expect TurretNumberData0 == 1
expect-text TurretCountText 2/5
click TurretMenuButton
frames 3
click TurretCannonCreateRow/BuyButton
frames 3
expect TurretCountData == 3
expect TurretCountData0 == 1
expect PlayerMetalData == 0
expect-text TurretCountText 3/5
frames 30
screenshot $shots/bought.png
quit
SCRIPT
run "$dir/restart.txt"
# The dragged turret is now slot 0 and kept the place it was dropped at.
place 0 | diff - "$dir/moved.txt"
echo "turret placement: ok"
