#!/usr/bin/env bash
# The end of a battle in the real scene, headless: the end panel says first how the battle
# ended and stays until it is closed; a boss fight's or a time battle's result popup and the
# end panel under it close with one press of the popup's button.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup ends
set_pref TutorialFinished int 1
seed_turrets 1 0

cat > "$dir/ends.txt" <<SCRIPT
frames 10
click StartBattleButton
frames 3
click NormalBattleButton
wait 1
click QuitBattleButton
frames 3
expect-text EndReason 전투를 그만두었습니다
expect-text BattleEndPanel/Message 포탑이 모두 수리되었습니다
wait 30
shown BattleEndPanel yes
click BattleEndConfirmButton
frames 3
shown BattleEndPanel no

click StartBattleButton
frames 3
click BossMenuButton
frames 5
click BossButton1
wait 1
click QuitBattleButton
frames 3
shown BossResultPopup yes
shown BattleEndPanel yes
click BossResultConfirmButton
frames 3
shown BossResultPopup no
shown BattleEndPanel no

click StartBattleButton
frames 3
click TimeBattleButton
wait 1
click QuitBattleButton
frames 3
shown TimeResultPopup yes
shown BattleEndPanel yes
click TimeResultConfirmButton
frames 3
shown TimeResultPopup no
shown BattleEndPanel no
quit
SCRIPT
"$scrapline" --headless --seed 2 --save "$db" --script "$dir/ends.txt" 2> "$dir/err.txt" ||
  { cat "$dir/err.txt"; exit 1; }
echo "battle end panels: ok"
