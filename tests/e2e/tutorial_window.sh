#!/usr/bin/env bash
# A new player's road in the real window, from a fresh save: at each stage the script checks
# that the tutorial's pointer is on the control the stage asks for, takes a screenshot and
# presses it; neither the pointer nor the banner covers the control it asks for (or the
# turret menu's rows). It takes the free creator, taps the field while metal is made, goes back, buys
# a cannon with that metal, starts a battle and drops a bomb; the tutorial ends stored as
# finished, the first wave is won, and the next start shows no tutorial.
# Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup tutorial
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"

# A tap on the field adds 20 of the 400 units a metal takes: 200 taps make 10 metal on their
# own, however fast the loaded machine runs the creator.
taps=""
for ((i = 0; i < 200; i++)); do taps+=$'click CreatorHelper\nframes 1\n'; done

cat > "$dir/road.txt" <<SCRIPT
frames 20
screenshot $shots/stage00_main.png
expect-text Tutorial/Banner/Label 고철 버튼을 눌러 고철 생산 화면으로 가 보세요
pointing TutorialPointer CreateMetalButton
clear-of Tutorial/Banner CreateMetalButton
click CreateMetalButton
frames 20
screenshot $shots/stage01_metal.png
pointing TutorialPointer CreatorRow/BuyButton
clear-of Tutorial/Banner CreatorRow
click CreatorRow/BuyButton
frames 10
expect MetalCreatorCountData == 1
screenshot $shots/stage02_metal.png
pointing TutorialPointer CreatorMark
$taps
frames 5
expect PlayerMetalData >= 10
screenshot $shots/stage03_metal.png
pointing TutorialPointer BackButton
clear-of Tutorial/Banner BackButton
click BackButton
frames 20
screenshot $shots/stage04_main.png
pointing TutorialPointer TurretMenuButton
clear-of Tutorial/Banner TurretMenuButton
clear-of TutorialPointer SettingsButton
click TurretMenuButton
frames 20
screenshot $shots/stage05_main.png
pointing TutorialPointer TurretCannonCreateRow/BuyButton
clear-of Tutorial/Banner TurretMenu/List
clear-of TutorialPointer TurretCannonCreateRow
clear-of TutorialPointer TurretMenuCloseButton
click TurretCannonCreateRow/BuyButton
frames 10
expect TurretCountData == 1
screenshot $shots/stage06_main.png
shown TurretMenu no
pointing TutorialPointer StartBattleButton
clear-of Tutorial/Banner StartBattleButton
click StartBattleButton
frames 20
screenshot $shots/stage07_main.png
pointing TutorialPointer NormalBattleButton
clear-of Tutorial/Banner BattleMenu/Window
clear-of TutorialPointer BattleMenuCloseButton
click NormalBattleButton
wait 0.5
screenshot $shots/stage08_battle.png
pointing TutorialPointer SkillBombButton
clear-of Tutorial/Banner SkillBombButton
click SkillBombButton
frames 4
pointing TutorialPointer FieldMark
screenshot $shots/stage09_battle.png
click FieldMark
wait 1
screenshot $shots/stage10_battle.png
expect-text Tutorial/Banner/Label 잘하셨습니다! 포탑을 강화하며 스테이지를 올려 보세요
wait 4
expect TutorialFinished == 1
shown Tutorial no
screenshot $shots/tutorial_done.png
quit
SCRIPT

run=("$scrapline" --save "$db" --seed 5 --window 540x960)
# Four times the game speed: the battle reaches its enemies and the last stage's 3 s pass quickly.
road=(--time-scale 4)
SDL_AUDIODRIVER=dummy "${run[@]}" "${road[@]}" --script "$dir/road.txt"

# The next start shows no tutorial, and the one cannon wins the first wave on its own (a
# headless run: its frames are fixed, so the battle's length does not depend on the machine).
cat > "$dir/again.txt" <<SCRIPT
frames 5
shown Tutorial no
click StartBattleButton
frames 3
click NormalBattleButton
wait 40
expect NormalStageData >= 2
quit
SCRIPT
SDL_AUDIODRIVER=dummy "$scrapline" --save "$db" --seed 5 --headless --script "$dir/again.txt"
echo "tutorial road in the window: ok"
