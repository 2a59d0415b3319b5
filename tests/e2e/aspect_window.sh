#!/usr/bin/env bash
# The picture keeps its 9:16 shape in windows of other shapes (black bars), with the controls
# inside it: at 540x960, 720x1600 and 960x540 a tap on the left turret (where it shows in the
# fitted picture) selects it, its remove button can be clicked and the removal goes through.
# SCRAPLINE_SHOTS=DIR keeps the screenshots (field-WxH.png) there.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup aspect
shots="${SCRAPLINE_SHOTS:-$dir}"

# WINDOW TAP_X TAP_Y: the left turret at (148, 455) of a 540 x 960 picture, mapped into the
# window's fitted picture (pixels from the bottom left).
for case in "540x960 148 455" "720x1600 197 767" "960x540 411 256"; do
  read -r size x y <<< "$case"
  rm -f "$db"
  set_pref TutorialFinished int 1
  set_pref PlayerMaxTurretCountData int 5
  seed_turrets 3 3
  cat > "$dir/play.txt" <<SCRIPT
frames 5
screenshot $shots/field-$size.png
tap $x $y
frames 3
click RemoveTurretButton
frames 2
click RemoveTurretConfirmButton
frames 2
expect TurretCountData == 2
expect TurretNumberData0 == 1
quit
SCRIPT
  SDL_AUDIODRIVER=dummy "$scrapline" --save "$db" --seed 3 --window "$size" --script "$dir/play.txt"
  # The screenshot has the window's size (PNG width and height, big-endian, at byte 16).
  read -r w h <<< "$(od -An -tu1 -j16 -N8 "$shots/field-$size.png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')"
  [ "${w}x${h}" = "$size" ] || { echo "screenshot is ${w}x${h}, not $size"; exit 1; }
done
echo "aspect: ok"
