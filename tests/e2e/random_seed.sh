#!/usr/bin/env bash
# Each launch without --seed plays its own random game and logs its seed; launches given the
# same --seed (or the seed a launch logged) draw the same. The draw compared is the first relic
# bought on a save with gems.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup seed
set_pref TutorialFinished int 1
set_pref PlayerGemData int 1000
cp "$db" "$dir/start.db"
printf 'frames 5\nclick RelicMenuButton\nframes 3\nclick RelicPurchaseButton\nframes 3\nquit\n' \
  > "$dir/draw.txt"

# draw ARGS...: the relic a fresh copy of the save draws first; the launch's log is in $dir/log.
draw() {
  cp "$dir/start.db" "$db"
  "$scrapline" --headless --save "$db" --log "$dir/log" "$@" --script "$dir/draw.txt" \
    > /dev/null 2>&1
  "$scrapline" prefs dump --save "$db" | grep -o '"Relic[A-Za-z]*Data": {"kind": "int", "value": 1}' \
    | cut -d'"' -f2
}

a=$(draw --seed 42)
b=$(draw --seed 42)
[ -n "$a" ] || { echo "no relic was drawn"; exit 1; }
[ "$a" = "$b" ] || { echo "one seed drew $a and then $b"; exit 1; }
grep -q "random seed 42 " "$dir/log" || { echo "the given seed is not logged"; cat "$dir/log"; exit 1; }

# Five launches without a seed: all five alike would happen once in 10000 runs.
declare -A relics seeds
for ((i = 0; i < 5; i++)); do
  rm -f "$dir/log"
  relic=$(draw)
  relics[$relic]=1
  seed=$(grep -o 'random seed [0-9]*' "$dir/log" | cut -d' ' -f3)
  [ -n "$seed" ] || { echo "a launch without --seed logs no seed"; exit 1; }
  seeds[$seed]=1
  last_seed=$seed last_relic=$relic
done
[ "${#seeds[@]}" -eq 5 ] || { echo "launches without --seed shared a seed: ${!seeds[*]}"; exit 1; }
[ "${#relics[@]}" -gt 1 ] || { echo "five launches without --seed all drew ${!relics[*]}"; exit 1; }
# The logged seed replays its launch.
[ "$(draw --seed "$last_seed")" = "$last_relic" ] || { echo "seed $last_seed does not replay"; exit 1; }
echo "random seed: ok"
