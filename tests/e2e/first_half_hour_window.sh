#!/usr/bin/env bash
# A new player's first minutes with a real mouse: X11 clicks on the window, at the places the
# game logs for its controls (`locate`), take a fresh save through the tutorial (the bomb
# dropped by a click on the pointer's tip), then through the first lost battle and the game's
# own suggestions (free gems, a turret slot, a turret) until a second turret stands on the field.
# Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup half_hour
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"

# The game's side: at each step it waits for the screen the step needs, then logs where the
# mouse must click (`locate`); the mouse side below waits for each such line in turn.
steps=()
step() {  # step CHECK... -- TARGET: wait until each check holds, then locate TARGET
  local n=${#steps[@]} target="${*: -1}"
  local checks=("${@:1:$#-2}")
  for check in "${checks[@]}"; do printf 'wait-until 120 %s\n' "$check"; done
  printf 'frames 3\nlocate %s\n' "$target"
  steps+=("$target")
}
{
  printf 'frames 10\n'
  step "pointing TutorialPointer CreateMetalButton" -- CreateMetalButton
  step "pointing TutorialPointer CreatorRow/BuyButton" -- CreatorRow/BuyButton
  step "expect MetalCreatorCountData == 1" -- CreatorMark
  step "expect PlayerMetalData >= 10" -- BackButton
  step "pointing TutorialPointer TurretMenuButton" -- TurretMenuButton
  step "pointing TutorialPointer TurretCannonCreateRow/BuyButton" -- TurretCannonCreateRow/BuyButton
  step "pointing TutorialPointer StartBattleButton" -- StartBattleButton
  step "pointing TutorialPointer NormalBattleButton" -- NormalBattleButton
  step "pointing TutorialPointer SkillBombButton" -- SkillBombButton
  printf 'wait-until 30 pointing TutorialPointer FieldMark\nscreenshot %s/bomb_stage.png\n' "$shots"
  step "pointing TutorialPointer FieldMark" -- TutorialPointer
  printf 'wait-until 10 expect-text Tutorial/Banner/Label 잘하셨습니다! 포탑을 강화하며 스테이지를 올려 보세요\n'
  printf 'wait-until 30 expect TutorialFinished == 1\n'
  # The one cannon loses its battle; the report waits for its button.
  printf 'wait-until 600 shown BattleEndPanel yes\nscreenshot %s/report.png\n' "$shots"
  step "shown BattleEndPanel yes" -- BattleEndConfirmButton
  printf 'wait-until 10 shown NextStep/Box yes\nscreenshot %s/suggest_gems.png\n' "$shots"
  step "shown NextStep/Box yes" -- NextStepGoButton
  step "shown ShopMenu yes" -- FreeGemButton
  step "expect PlayerGemData >= 50" -- ShopCloseButton
  step "shown NextStep/Box yes" -- NextStepGoButton
  step "shown AttributeMenu yes" -- CountRow/BuyButton
  # The metal made meanwhile pays for the frost turret once the slot is bought.
  step "expect PlayerMaxTurretCountData == 2" "expect PlayerMetalData >= 12" -- AttributeMenuCloseButton
  printf 'wait-until 10 shown NextStep/Box yes\nscreenshot %s/suggest_turret.png\n' "$shots"
  step "shown NextStep/Box yes" -- NextStepGoButton
  step "shown TurretMenu yes" -- TurretFrostCreateRow/BuyButton
  printf 'wait-until 10 expect TurretCountData == 2\nwait-until 10 shown TurretMenu no\n'
  printf 'frames 10\nscreenshot %s/two_turrets.png\n' "$shots"
} > "$dir/steps.txt"
# Four times the game speed: the battles and the metal made between them pass quickly.
window_game_args=(--time-scale 4)
window_game_start "$(cat "$dir/steps.txt")"

# The mouse's side: each click where the game said, once it said so ("locate NAME at X Y on
# W H", from the bottom left). The metal creator is tapped until the game has the 10 metal it
# waits for, the free gems pressed until it has 50 gems: until it logs the next place.
located() { grep -c '^info: locate ' "$dir/log.txt" || true; }
place() {  # place N: the window pixels, from the top left, of the N-th place logged (from 0)
  grep '^info: locate ' "$dir/log.txt" | sed -n "$(($1 + 1))p" |
    awk '{ printf "%d %d", $(NF-4) + 0.5, $NF - $(NF-3) + 0.5 }'
}
for ((n = 0; n < ${#steps[@]}; n++)); do
  until [ "$(located)" -gt "$n" ]; do
    kill -0 "$game" 2> /dev/null || { echo "the game ended before step $n"; grep -v '^info' "$dir/log.txt"; exit 1; }
    sleep 0.05
  done
  read -r x y <<< "$(place "$n")"
  case "${steps[$n]}" in
    CreatorMark | FreeGemButton)
      until [ "$(located)" -gt $((n + 1)) ] || ! kill -0 "$game" 2> /dev/null; do
        xdotool mousemove --window "$window" "$x" "$y" click 1
        sleep 0.05
      done ;;
    *) xdotool mousemove --window "$window" "$x" "$y" click 1 ;;
  esac
done
window_game_finish
grep -q "random seed" "$dir/log.txt"
echo "first half hour with the mouse: ok"
