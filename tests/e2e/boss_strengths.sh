#!/usr/bin/env bash
# The bosses come in order of strength (headless fights with seeded armies): a few upgraded
# turrets beat boss 1 but lose to boss 2; a middling army beats boss 5 but loses to boss 6;
# a strong army beats boss 6. A failure here means the boss or turret tuning moved.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup strengths

# fight ARMY BOSS: prints "won" or "lost" for boss index BOSS against army ARMY:
#   weak: 3 turrets, attack level 10; middling: 7 turrets, attack 60, attributes 30/30/10;
#   strong: 9 turrets, attack 100, attributes 60/60/20 (attack, health, critical).
fight() {
  local army="$1" boss="$2" count atk attr hp crit
  case "$army" in
    weak) read -r count atk attr hp crit <<<"3 10 0 0 0" ;;
    middling) read -r count atk attr hp crit <<<"7 60 30 30 10" ;;
    strong) read -r count atk attr hp crit <<<"9 100 60 60 20" ;;
  esac
  rm -f "$db" "$dir/fight.log"
  set_pref TutorialFinished int 1
  set_pref PlayerMaxTurretCountData int "$count"
  set_pref TurretCountData int "$count"
  for ((i = 0; i < count; i++)); do
    set_pref "TurretNumberData$i" int $((i % 3))
    set_pref "TurretPosXData$i" float "$(((2 * i - count + 1) * 5))e-1"
    set_pref "TurretPosZData$i" float "$(((i % 2) * 2 - 1))"
  done
  for kind in 0 1 2; do set_pref "TurretAttackData$kind" int "$atk"; done
  set_pref AttributeTurretAttackData int "$attr"
  set_pref AttributeTurretHealthData int "$hp"
  set_pref AttributeTurretCriticalData int "$crit"
  for ((i = 0; i < boss; i++)); do set_pref "BossCompleteData$i" int 1; done
  cat > "$dir/fight.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click BossMenuButton
frames 5
click BossButton$((boss + 1))
wait 120
quit
SCRIPT
  "$scrapline" --headless --save "$db" --seed 3 --script "$dir/fight.txt" --log "$dir/fight.log" \
    > /dev/null 2>&1
  grep -o "boss battle $boss [a-z]*" "$dir/fight.log" | awk '{print $4}'
}

status=0
check() {
  local army="$1" boss="$2" want="$3" got
  got=$(fight "$army" "$boss")
  if [ "$got" != "$want" ]; then
    echo "the $army army $got${got:+ }against boss $((boss + 1)) (expected: $want)"
    status=1
  fi
}
check weak 0 won
check weak 1 lost
check middling 4 won
check middling 5 lost
check strong 5 won
[ "$status" = 0 ] && echo "boss strengths: ok"
exit "$status"
