#!/usr/bin/env bash
# A turret is dragged with a real mouse: X11 button and motion events on the window (through
# SDL's event path, not the script's pointer queue) switch to moving mode, drag the middle
# turret toward the field's front edge and switch back; the dropped place is stored.
set -euo pipefail
scrapline="$1"
# A display of its own, so the pointer reaches no other test's window.
if [ -z "${SCRAPLINE_OWN_DISPLAY:-}" ]; then
  SCRAPLINE_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
source "$(dirname "$0")/common.sh"
e2e_setup drag
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 5
seed_turrets 3 3
# The picture after a few frames tells the script below that the game takes input.
printf 'frames 5\nscreenshot %s\nwait 12\nexpect TurretPosZData1 < -2\nexpect TurretPosXData1 > 0.5\nquit\n' "$dir/ready.png" > "$dir/wait.txt"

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
set +e
wait "$game"
code=$?
set -e
if [ "$code" -ne 0 ]; then echo "the game ended with $code"; grep -v '^info' "$dir/log.txt"; exit 1; fi
echo "mouse drag: ok"
