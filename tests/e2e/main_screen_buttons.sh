#!/usr/bin/env bash
# The main screen's buttons are wired in the scene: the start button opens the battle menu,
# the normal-battle button starts a battle that is fought, the quit button ends it and brings
# the main layout back, the shop exchanges gems and the settings switch stores the mute.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup main

set_pref TutorialFinished int 1
set_pref PlayerGemData int 150
set_pref PlayerMaxTurretCountData int 5
seed_turrets 3 3

cat > "$dir/play.txt" <<'EOF'
frames 10
click StartBattleButton
frames 3
click NormalBattleButton
wait 30
click QuitBattleButton
frames 5
click BattleEndConfirmButton
frames 3
expect NormalStageData >= 2
expect PlayerCoinData > 0
click ShopButton
frames 3
click CoinPack1Button
frames 3
expect PlayerGemData < 100
expect PlayerCoinData >= 100000
click ShopCloseButton
frames 3
click SettingsButton
frames 3
click MuteToggle
frames 3
expect Mute == 1
click SettingsCloseButton
frames 3
click StartBattleButton
frames 3
quit
EOF

set +e
"$scrapline" --headless --seed 7 --save "$db" --script "$dir/play.txt" 2> "$dir/err.txt"
code=$?
set -e
if [ "$code" -ne 0 ]; then
  echo "the scripted run failed with code $code:"; cat "$dir/err.txt"; exit 1
fi
# A scene binding that reaches no receiver or no action is logged by the UI, not fatal.
if grep -q "warning: ui:" "$dir/err.txt"; then
  echo "a control's binding failed:"; grep "warning: ui:" "$dir/err.txt"; exit 1
fi
echo "main screen buttons: ok"
