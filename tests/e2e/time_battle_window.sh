#!/usr/bin/env bash
# A time battle in the real window: three seeded turrets, 시간 전투 pressed in the battle menu,
# the runner crossing to the finish, the result popup; the damage the game logged at the end is
# the record the save then holds, the coins paid are 0.4 of it, and the button stays locked by
# its cooldown, also after a restart. Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup time
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
set_pref PlayerCoinData int 1000
seed_turrets 3 2 zigzag

cat > "$dir/run.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click TimeBattleButton
frames 10
screenshot $shots/time_start.png
wait 3.5
screenshot $shots/time_middle.png
wait 3.3
screenshot $shots/time_end.png
wait 6
screenshot $shots/time_result.png
quit
SCRIPT

window=(--window 540x960)
run() {
  local cmd=("$scrapline" --save "$db" --seed 5 "${window[@]}" "$@")
  SDL_AUDIODRIVER=dummy "${cmd[@]}"
}
run --script "$dir/run.txt" --log "$dir/first.log"

line=$(grep -o 'time battle over: damage [0-9]*, coins [0-9]*' "$dir/first.log" || true)
if [ -z "$line" ]; then echo "the time battle did not end by the runner's arrival"; exit 1; fi
damage=$(sed 's/.*damage \([0-9]*\),.*/\1/' <<<"$line")
coins=$(sed 's/.*coins \([0-9]*\)/\1/' <<<"$line")
if [ "$damage" -le 0 ]; then echo "the turrets did no damage to the runner"; exit 1; fi
dump=$("$scrapline" prefs dump --save "$db")
record=$(grep -o '"TimeRecordData": {"kind": "text", "value": "[0-9]*"}' <<<"$dump" | grep -o '[0-9]*"}$' | tr -d '"}')
balance=$(grep -o '"PlayerCoinData": {"kind": "int", "value": [0-9]*}' <<<"$dump" | grep -o '[0-9]*}$' | tr -d '}')
moment=$(grep -o '"TimeBattleCoolTimeData": {[^}]*}' <<<"$dump")
[ "$record" = "$damage" ] || { echo "record $record, the popup showed $damage"; exit 1; }
expected=$(python3 -c "import struct,sys; f=lambda x: struct.unpack('f',struct.pack('f',x))[0]; print(int(f(f($damage)*f(0.4))))")
[ "$coins" = "$expected" ] || { echo "paid $coins coins for $damage damage, expected $expected"; exit 1; }
# Kills during the battle pay nothing: the runner never dies, so the balance grew by the reward.
[ "$balance" = "$((1000 + coins))" ] || { echo "balance $balance after paying $coins"; exit 1; }
[ -n "$moment" ] || { echo "the cooldown was not stored"; exit 1; }

cat > "$dir/again.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
screenshot $shots/time_locked.png
click TimeBattleButton
frames 30
quit
SCRIPT
# The script stops at the press of a locked button, as a finger's press would do nothing.
set +e
run --script "$dir/again.txt" --log "$dir/second.log" 2> "$dir/second.err"
code=$?
set -e
grep -q 'TimeBattleButton is not interactable' "$dir/second.err" && [ "$code" -ne 0 ] ||
  { echo "the time-battle button was not locked after the restart:"; cat "$dir/second.err"; exit 1; }
after=$("$scrapline" prefs dump --save "$db")
[ "$(grep -o '"TimeBattleCoolTimeData": {[^}]*}' <<<"$after")" = "$moment" ] ||
  { echo "the locked button started another battle after the restart"; exit 1; }
if grep -q 'time battle' "$dir/second.log"; then echo "a time battle ran while locked"; exit 1; fi

expect_drawn "$shots" time_start time_middle time_end time_result time_locked
if cmp -s "$shots/time_start.png" "$shots/time_middle.png"; then echo "the runner did not move"; exit 1; fi
echo "time battle in the window: ok (damage $damage, coins $coins)"
