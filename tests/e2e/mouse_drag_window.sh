#!/usr/bin/env bash
# Turrets are dragged with a real mouse: X11 button and motion events on the window (through
# SDL's event path, not the script's pointer queue) switch to moving mode, drag a turret toward
# the field's front edge and switch back; the dropped place is stored. The second drag is made
# while the game is stopped, so all of its events reach the game within one frame.
set -euo pipefail
scrapline="$1"
# The game runs with --seed 5 (window_game_start), so every run meets the same enemies.
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup drag
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 5
seed_turrets 3 3
# Each wait ends when the game has seen the drop or the switch back, however slowly it runs.
window_game_start \
  "wait-until 120 expect TurretPosZData1 < -2" \
  "expect TurretPosXData1 > 0.5" \
  "wait-until 120 expect-text MoveTurretToggle/Caption 포탑 이동" \
  "screenshot $dir/first_drag.png" \
  "wait-until 120 expect TurretPosZData0 < -2" \
  "expect TurretPosXData0 < -0.5" \
  "wait-until 120 expect-text MoveTurretToggle/Caption 포탑 이동"

# drag_turret X Y DX: window pixels from the top left: the move toggle is clicked, the turret at
# (X, Y) is pressed and moved in eight steps of DX across and 20 down, then released, and the
# toggle is clicked again.
drag_turret() {
  local x="$1" y="$2" dx="$3"
  xdotool mousemove --window "$window" 82 750 click 1
  xdotool mousemove --window "$window" "$x" "$y" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((x + step * dx)) $((y + step * 20))
  done
  xdotool mouseup 1
  xdotool mousemove --window "$window" 82 750 click 1
}

# The middle turret, then (once the game has seen all of that) the left one with no frame
# drawn between its events.
drag_turret 270 505 4
wait_for_file "$dir/first_drag.png"
kill -STOP "$game"
drag_turret 148 505 2
kill -CONT "$game"
window_game_finish
echo "mouse drag: ok"
