#!/usr/bin/env bash
# A boss battle in the real window: three upgraded turrets seeded in the store, the boss menu
# opened (only boss 1 can be fought), boss 1 started and beaten, the success popup with its
# rewards, then boss 1's button locked by its cooldown and boss 2's button usable. A second
# start of the program keeps the lock. Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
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
  if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"); fi
  if ! SDL_AUDIODRIVER=dummy "${run[@]}" 2> "$dir/$name.log"; then cat "$dir/$name.log"; return 1; fi
}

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
expect BossCompleteData0 == 1
expect BossCompleteData1 == 0
quit
SCRIPT
play again

# ...while the beaten boss is still cooling down: its button takes no tap.
cat > "$dir/locked.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click BossMenuButton
frames 5
click BossButton1
quit
SCRIPT
if (play locked) > /dev/null; then echo "boss 1's button took a tap during its cooldown"; exit 1; fi
if ! grep -q "BossButton1 is not interactable" "$dir/locked.log"; then
  echo "boss 1's button was not refused for its cooldown:"; cat "$dir/locked.log"; exit 1
fi

if grep -q "warning: ui:" "$dir/win.log" "$dir/again.log"; then
  echo "a control's binding failed:"; grep "warning: ui:" "$dir/win.log" "$dir/again.log"; exit 1
fi
for png in boss_menu boss_fight boss_won boss_menu_after boss_menu_restart; do
  size=$(stat -c %s "$shots/$png.png")
  if [ "$size" -lt 20000 ]; then echo "$png.png looks blank ($size bytes)"; exit 1; fi
done
echo "boss battle in the window: ok"
