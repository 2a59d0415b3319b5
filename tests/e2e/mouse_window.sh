#!/usr/bin/env bash
# The game is played with a real mouse: X11 clicks on the window (through SDL's event path,
# not the script's pointer queue) open the battle menu and start a normal battle, which is
# then fought until the stage advances.
set -euo pipefail
scrapline="$1"
# A display of its own, so the clicks reach no other test's window.
if [ -z "${SCRAPLINE_OWN_DISPLAY:-}" ]; then
  SCRAPLINE_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
source "$(dirname "$0")/common.sh"
e2e_setup mouse
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2
# The picture after a few frames tells the script below that the game takes input.
printf 'frames 5\nscreenshot %s\nwait 35\nexpect NormalStageData >= 2\nquit\n' "$dir/ready.png" \
  > "$dir/wait.txt"

SDL_AUDIODRIVER=dummy "$scrapline" --save "$db" --seed 5 --window 540x960 --script "$dir/wait.txt" \
  > "$dir/log.txt" 2>&1 &
game=$!
window=""
for _ in $(seq 1 300); do
  window="$(xdotool search --name '^Scrapline$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then echo "no game window"; kill "$game"; cat "$dir/log.txt"; exit 1; fi
for _ in $(seq 1 300); do
  [ -s "$dir/ready.png" ] && break
  sleep 0.2
done
if [ ! -s "$dir/ready.png" ]; then echo "the game took no frames"; kill "$game"; cat "$dir/log.txt"; exit 1; fi
sleep 0.5
# Window pixels at 540 x 960: the start button, then the normal-battle button of the menu.
xdotool mousemove --window "$window" 320 822 click 1
sleep 0.7
xdotool mousemove --window "$window" 270 415 click 1
set +e
wait "$game"
code=$?
set -e
if [ "$code" -ne 0 ]; then echo "the game ended with $code"; grep -v '^info' "$dir/log.txt"; exit 1; fi
echo "mouse play: ok"
