#!/usr/bin/env bash
# A turret is dragged with a real mouse: X11 button and motion events on the window (through
# SDL's event path, not the script's pointer queue) switch to moving mode, drag the middle
# turret toward the field's front edge and switch back; the dropped place is stored.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup drag
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 5
seed_turrets 3 3
window_game_start "wait 12" "expect TurretPosZData1 < -2" "expect TurretPosXData1 > 0.5"
# Window pixels at 540 x 960 (from the top left): the move toggle, the middle turret, and
# ground near the field's front edge.
xdotool mousemove --window "$window" 82 750 click 1
sleep 0.5
xdotool mousemove --window "$window" 270 505 mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$window" $((270 + step * 4)) $((505 + step * 20))
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
sleep 0.5
xdotool mousemove --window "$window" 82 750 click 1
window_game_finish
echo "mouse drag: ok"
