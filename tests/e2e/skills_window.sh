#!/usr/bin/env bash
# Skills in the real window, from a save with three turrets close together at a stage whose
# enemies take several hits. After a trip to the metal screen and back (the main scene is made
# anew; the skill manager survives and finds the new buttons and levels) the heal and pull
# skills are bought with gems in the skill menu, a battle is started, a pull drags the enemies
# attacking the turrets to where it lands, the bomb is held and dropped there (its blast and
# damage shown), its button cools down and is ready again for a second bomb. The window runs in real time, so the drops aim at the turrets,
# where the enemies gather whatever the timing. Screenshots stay in $SCRAPLINE_SHOTS when set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup skills
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
set_pref TurretCountData int 3
for i in 0 1 2; do
  set_pref "TurretNumberData$i" int "$i"
  set_pref "TurretPosZData$i" float 0
done
set_pref TurretPosXData0 float -1.5
set_pref TurretPosXData1 float 0
set_pref TurretPosXData2 float 1.5
set_pref NormalStageData int 30
set_pref SkillBombData int 5
set_pref PlayerGemData int 800

# Window pixels at 540 x 960 (from the bottom left): (270, 460) shows the ground at the middle
# turret.
cat > "$dir/skills.txt" <<SCRIPT
frames 20
click CreateMetalButton
frames 10
screenshot $shots/metal_screen.png
click BackButton
frames 10
click SkillMenuButton
frames 3
click HealRow/PurchaseButton
frames 2
click PullRow/PurchaseButton
frames 2
screenshot $shots/skill_menu.png
expect SkillHealPurchaseData == 1
expect SkillPullPurchaseData == 1
expect PlayerGemData == 0
click SkillMenuCloseButton
frames 2
click StartBattleButton
frames 3
click NormalBattleButton
wait 8
screenshot $shots/before_pull.png
click SkillPullButton
wait 0.2
tap 270 460
wait 0.8
screenshot $shots/pull.png
wait 0.5
screenshot $shots/pulled.png
click SkillBombButton
wait 0.2
screenshot $shots/bomb_held.png
frames 1
tap 270 460
wait 0.85
screenshot $shots/blast.png
wait 1.1
screenshot $shots/cooling.png
wait 9
screenshot $shots/ready_again.png
click SkillBombButton
wait 0.2
tap 270 460
wait 2
click QuitBattleButton
frames 10
expect PlayerCoinData > 0
quit
SCRIPT

run=("$scrapline" --save "$db" --seed 11 --window 540x960 --log "$dir/log.txt"
     --script "$dir/skills.txt")
if ! SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/out.txt" 2>&1; then
  grep -v '^info' "$dir/out.txt"; exit 1
fi

expect_drawn "$shots" metal_screen skill_menu before_pull pull pulled bomb_held blast cooling ready_again
grep -E "skill: (bomb|pull)" "$dir/log.txt"
# A pull that caught enemies, a bomb on them, and a second bomb after the cooldown.
grep -qE 'skill: pull caught [1-9]' "$dir/log.txt" || { echo "the pull caught nothing"; exit 1; }
[ "$(grep -cE 'skill: bomb of [0-9]+ hit' "$dir/log.txt")" -eq 2 ] ||
  { echo "expected two bombs"; exit 1; }
grep -m1 -E 'skill: bomb of' "$dir/log.txt" | grep -qE 'hit [1-9]' ||
  { echo "the first bomb hit nothing"; exit 1; }
echo "skills in the window: ok"
