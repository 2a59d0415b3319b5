#!/usr/bin/env bash
# The balance simulator on the project's data with a three-turret profile: a CSV row per
# cleared stage and a summary; the same output twice and with one or four jobs; the profile
# is never written; a PNG plot when gnuplot is there; clear refusals of bad input.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup profile
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2
before=$(md5sum < "$db")

sim=("$scrapline" simulate --save "$db" --seeds 3 --seconds 90)
"${sim[@]}" > "$dir/first.txt"
"${sim[@]}" --jobs 1 > "$dir/again.txt"
"${sim[@]}" --jobs 4 --csv "$dir/rows.csv" > "$dir/summary.txt"
cmp "$dir/first.txt" "$dir/again.txt" || { echo "the same seeds gave different output"; exit 1; }
cmp "$dir/first.txt" <(cat "$dir/rows.csv" "$dir/summary.txt") ||
  { echo "four jobs gave other output than one"; exit 1; }
[ "$(md5sum < "$db")" = "$before" ] || { echo "the profile was written"; exit 1; }

head -1 "$dir/rows.csv" | grep -qx 'seed,stage,seconds,coins,gems,turrets_broken'
rows=$(tail -n +2 "$dir/rows.csv" | wc -l)
[ "$rows" -ge 3 ] || { echo "only $rows cleared stages in three battles"; exit 1; }
for seed in 1 2 3; do grep -q "^# seed $seed: stage reached " "$dir/summary.txt"; done
grep -q "^# overall: 3 battles, mean stage reached" "$dir/summary.txt"
cat "$dir/first.txt"

if command -v gnuplot > /dev/null; then
  "${sim[@]}" --jobs 3 --plot "$dir/plot.png" > /dev/null
  [ "$(head -c 4 "$dir/plot.png" | od -An -tx1 | tr -d ' ')" = "89504e47" ] ||
    { echo "the plot is not a PNG"; exit 1; }
  [ "$(stat -c %s "$dir/plot.png")" -gt 10000 ] || { echo "the plot looks empty"; exit 1; }
fi

# Refusals: each says why and exits non-zero without touching anything.
expect_refusal() {
  local code=0 out
  out=$("$@" 2>&1 > /dev/null) || code=$?
  [ "$code" -ne 0 ] || { echo "accepted: $*"; exit 1; }
  [ -n "$out" ] || { echo "no message for: $*"; exit 1; }
}
expect_refusal "$scrapline" simulate --save "$dir/missing.db" --seeds 1 --seconds 5
[ ! -e "$dir/missing.db" ] || { echo "a missing profile was created"; exit 1; }
printf 'not a save at all' > "$dir/damaged.db"
expect_refusal "$scrapline" simulate --save "$dir/damaged.db" --seeds 1 --seconds 5
[ "$(cat "$dir/damaged.db")" = "not a save at all" ] || { echo "a damaged profile changed"; exit 1; }
ls "$dir" | grep -q damaged- && { echo "a damaged profile was moved aside"; exit 1; }
expect_refusal "$scrapline" simulate --save "$db" --seeds 0 --seconds 5
expect_refusal "$scrapline" simulate --save "$db" --seeds 2 --seconds inf
expect_refusal "$scrapline" simulate --save "$db" --seeds 2 --seconds 5 --jobs 0
expect_refusal "$scrapline" simulate --seeds 2 --seconds 5
echo "simulate: ok"
