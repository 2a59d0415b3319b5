#!/usr/bin/env bash
# A boss battle in the real window: three upgraded turrets seeded in the store, the boss menu
# opened (only boss 1 can be fought), boss 1 started and beaten, the success popup with its
# rewards, then boss 1's button locked by its cooldown and boss 2's button usable. A second
# start of the program keeps the lock. Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup boss
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2 zigzag
for kind in 0 1 2; do set_pref "TurretAttackData$kind" int 10; done

play() {
  local name="$1"
  local run=("$scrapline" --save "$db" --seed 11 --window 540x960 --script "$dir/$name.txt")
  if ! SDL_AUDIODRIVER=dummy "${run[@]}" --log "$dir/$name.log" 2> "$dir/$name.err"; then
    cat "$dir/$name.err"; return 1
  fi
}

# refused NAME N WHEN: a run that opens the boss menu and taps boss N's button fails, the
# button refused as not interactable.
refused() {
  local name="$1" boss="$2" when="$3"
  cat > "$dir/$name.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click BossMenuButton
frames 5
click BossButton$boss
quit
SCRIPT
  if (play "$name") > /dev/null; then echo "boss $boss's button took a tap $when"; exit 1; fi
  if ! grep -q "BossButton$boss is not interactable" "$dir/$name.err"; then
    echo "boss $boss's button was not refused $when:"; cat "$dir/$name.err"; exit 1
  fi
}

# Before any win only boss 1 can be fought: boss 2's button is locked.
refused order 2 "before boss 1 was beaten"

cat > "$dir/win.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click BossMenuButton
frames 5
screenshot $shots/boss_menu.png
click BossButton1
wait 6
screenshot $shots/boss_fight.png
wait 24
screenshot $shots/boss_won.png
expect-text BossResultText 보스 사냥에 성공하셨습니다!
expect-text BossResultGemText 20
expect-text BossResultCoinText 200000
expect BossCompleteData0 == 1
expect PlayerGemData >= 20
expect PlayerCoinData >= 200000
click BossResultConfirmButton
frames 3
click StartBattleButton
frames 3
click BossMenuButton
frames 5
screenshot $shots/boss_menu_after.png
quit
SCRIPT
play win
grep -q "boss battle 0 won" "$dir/win.log" || { echo "the game logged no win against boss 0"; exit 1; }

# After a restart boss 2 can be fought (and quitting its fight changes no completion key)...
cat > "$dir/again.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click BossMenuButton
frames 5
screenshot $shots/boss_menu_restart.png
click BossButton2
wait 2
click QuitBattleButton
frames 5
expect-text BossResultText 보스 사냥에 실패하셨습니다
expect-text BossResultGemText 0
expect-text BossResultCoinText 0
expect BossCompleteData0 == 1
expect BossCompleteData1 == 0
quit
SCRIPT
play again

# ...while the beaten boss is still cooling down: its button takes no tap.
refused locked 1 "during its cooldown"

if grep -q "warning: ui:" "$dir/win.err" "$dir/again.err"; then
  echo "a control's binding failed:"; grep "warning: ui:" "$dir/win.err" "$dir/again.err"; exit 1
fi
expect_drawn "$shots" boss_menu boss_fight boss_won boss_menu_after boss_menu_restart
echo "boss battle in the window: ok"
