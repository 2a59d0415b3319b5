#!/usr/bin/env bash
# The balance simulator on the project's data with a three-turret profile: a CSV row per
# cleared stage and a summary; the same output twice and with one or four jobs; the profile
# is never written; a PNG plot when gnuplot is there; clear refusals of bad input. Seed-range
# shards merge into the output of one run; variants of the data, and bad ones refused.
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

# Shards: 2, 3 and 7 seed ranges merge into exactly the output of one run, in any order.
short=("$scrapline" simulate --save "$db" --seconds 20)
"${short[@]}" --seeds 7 > "$dir/whole.txt"
shard() { "${short[@]}" --seed-range "$1" "${@:2}" > "$dir/shard-$1.txt"; echo "$dir/shard-$1.txt"; }
for split in "1:4 5:7" "6:7 1:2 3:5" "1:1 2:2 3:3 4:4 5:5 6:6 7:7"; do
  files=()
  for range in $split; do files+=("$(shard "$range")"); done
  "$scrapline" simulate merge "${files[@]}" > "$dir/merged.txt"
  cmp "$dir/whole.txt" "$dir/merged.txt" || { echo "shards $split merged into other output"; exit 1; }
done
grep -q '^#! battle 1 7 end ' "$dir/shard-7:7.txt"
"$scrapline" simulate merge "$dir/shard-1:4.txt" "$dir/shard-5:7.txt" --csv "$dir/merged.csv" \
  > "$dir/merged-summary.txt"
cmp "$dir/whole.txt" <(cat "$dir/merged.csv" "$dir/merged-summary.txt")
code=0
"$scrapline" simulate merge "$dir/shard-1:2.txt" "$dir/shard-6:7.txt" > /dev/null 2>&1 || code=$?
[ "$code" = 2 ] || { echo "a merge with seeds missing was not refused ($code)"; exit 1; }

# Variants: one summary row each; each variant's shards merge into the whole run too.
speed='templates/EnemySlime.json:components[0].moveSpeed'
"${short[@]}" --seeds 3 --jobs 2 --set "$speed=0.5,2" > "$dir/variants.txt"
head -1 "$dir/variants.txt" | grep -qx 'variant,seed,stage,seconds,coins,gems,turrets_broken'
grep -q '^# variant 1 (moveSpeed=0.5): 3 battles, mean stage reached' "$dir/variants.txt"
grep -q '^# variant 2 (moveSpeed=2): 3 battles, mean stage reached' "$dir/variants.txt"
"${short[@]}" --set "$speed=0.5,2" --pick 2 --seed-range 1:3 > "$dir/v2.txt"
"${short[@]}" --set "$speed=0.5,2" --pick 1 --seed-range 2:3 > "$dir/v1b.txt"
"${short[@]}" --set "$speed=0.5,2" --pick 1 --seed-range 1:1 > "$dir/v1a.txt"
"$scrapline" simulate merge "$dir/v2.txt" "$dir/v1b.txt" "$dir/v1a.txt" > "$dir/v-merged.txt"
cmp "$dir/variants.txt" "$dir/v-merged.txt" || { echo "variant shards merged into other output"; exit 1; }
if command -v gnuplot > /dev/null; then
  "$scrapline" simulate merge "$dir/v2.txt" "$dir/v1b.txt" "$dir/v1a.txt" --plot "$dir/v.png" \
    > /dev/null
  [ "$(stat -c %s "$dir/v.png")" -gt 10000 ] || { echo "the variants' plot looks empty"; exit 1; }
fi

# A bad variant is refused before any battle, with the variant and the place.
refused_variant() {
  local code=0
  "${short[@]}" --seeds 2 --set "$1" > "$dir/out.txt" 2> "$dir/err.txt" || code=$?
  [ "$code" = 2 ] || { echo "accepted (exit $code): --set $1"; exit 1; }
  [ ! -s "$dir/out.txt" ] || { echo "battles ran for --set $1"; exit 1; }
  grep -qF "$2" "$dir/err.txt" || { echo "no '$2' for --set $1:"; cat "$dir/err.txt"; exit 1; }
}
refused_variant 'templates/EnemySlime.json:components[0].attackFrequency=1,0' \
  'variant 2 (attackFrequency=0): templates/EnemySlime.json: components[0].attackFrequency: expected a number from 0.01 to 3600, got 0'
refused_variant 'templates/EnemySlime.json:components[0].helth=5' \
  "variant 1 (helth=5): templates/EnemySlime.json: components[0].helth: Enemy has no field 'helth'"
refused_variant 'templates/EnemySlime.json:components[9].health=5' \
  'variant 1 (health=5): templates/EnemySlime.json: components[9]: no such place'
refused_variant 'templates/EnemySlim.json:components[0].health=5' 'templates/EnemySlim.json: no such file'
refused_variant 'templates/../../etc/x.json:a=1' 'is no data file'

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
# No output may take the profile's place, and every output is checked before the first
# battle: a refusal comes at once, with no summary and no file written.
for out in "--csv $db" "--plot $db" "--csv $db-wal" "--csv $dir/../$(basename "$dir")/$(basename "$db")" \
           "--csv $dir/no/such/folder/rows.csv" "--plot $dir" "--csv $dir/same --plot $dir/same"; do
  # shellcheck disable=SC2086
  summary=$("$scrapline" simulate --save "$db" --seeds 2 --seconds 600 $out 2>/dev/null) &&
    { echo "accepted: $out"; exit 1; }
  [ -z "$summary" ] || { echo "battles were run before refusing $out"; exit 1; }
done
expect_refusal "$scrapline" simulate --save "$db" --seeds 1 --seconds 5 --csv "$db"
[ "$(md5sum < "$db")" = "$before" ] || { echo "an output overwrote the profile"; exit 1; }
[ ! -e "$dir/same" ] || { echo "a refused output was left behind"; exit 1; }
echo "simulate: ok"
