#!/usr/bin/env bash
# The game is played with a real mouse: X11 clicks on the window (through SDL's event path,
# not the script's pointer queue) open the battle menu and start a normal battle, which is
# then fought until the stage advances.
set -euo pipefail
scrapline="$1"
# The game runs with --seed 5 (window_game_start), so every run meets the same enemies.
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup mouse
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2
# The wait ends when the first wave is won, however slowly the game runs.
window_game_start "wait-until 120 expect NormalStageData >= 2"
# Window pixels at 540 x 960: the start button, then the normal-battle button of the menu. The
# game takes each click in its own frame, so the second finds the menu the first opened.
xdotool mousemove --window "$window" 320 822 click 1
xdotool mousemove --window "$window" 270 415 click 1
window_game_finish
echo "mouse play: ok"
