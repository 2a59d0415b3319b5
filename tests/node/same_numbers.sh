#!/usr/bin/env bash
# The web build stores the same numbers as the desktop build for the same seeded script: a
# middling army plays a normal battle for a minute of game time, headless, from the same save,
# on the desktop and under node; every stored value must match to the bit.
# usage: same_numbers.sh DESKTOP_PROGRAM WEB_GAME_JS
set -euo pipefail
desktop="$1"
web_js="$2"
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -x "$desktop" ]; then
  echo "the desktop program $desktop is not built (scripts/test.sh builds it first)"
  exit 1
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME="$dir/xdg"
start="$dir/start.db"
set_pref() { "$desktop" prefs set "$@" --save "$start" >/dev/null; }
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 6
set_pref TurretCountData int 6
for ((i = 0; i < 6; i++)); do
  set_pref "TurretNumberData$i" int $((i % 3))
  set_pref "TurretPosXData$i" float "$(((2 * i - 5) * 5))e-1"
  set_pref "TurretPosZData$i" float "$(((i % 2) * 2 - 1))"
done
for kind in 0 1 2; do set_pref "TurretAttackData$kind" int 40; done
set_pref AttributeTurretAttackData int 20
set_pref AttributeTurretCriticalData int 10
cat >"$dir/battle.txt" <<'SCRIPT'
frames 20
click StartBattleButton
frames 3
click NormalBattleButton
wait 60
quit
SCRIPT
run=(--headless --seed 7 --time-scale 4 --script)
cp "$start" "$dir/desktop.db"
"$desktop" --save "$dir/desktop.db" "${run[@]}" "$dir/battle.txt" >"$dir/desktop.log" 2>&1 ||
  { cat "$dir/desktop.log"; exit 1; }
node --no-experimental-fetch "$here/run_game.js" "$web_js" "$start" "$dir/web.db" \
  --file "$dir/battle.txt=/battle.txt" -- "${run[@]}" /battle.txt >"$dir/web.log" 2>&1 ||
  { cat "$dir/web.log"; exit 1; }
# Moments of the wall clock (a cool-down's end) differ by when each run started.
moments='s|"[0-9][0-9]/[0-9][0-9]/[0-9]\{4\} [0-9][0-9]:[0-9][0-9]:[0-9][0-9]"|"(a moment)"|'
"$desktop" prefs dump --save "$dir/desktop.db" | sed "$moments" >"$dir/desktop.json"
"$desktop" prefs dump --save "$dir/web.db" | sed "$moments" >"$dir/web.json"
if ! diff "$dir/desktop.json" "$dir/web.json"; then
  echo "the web build stored other numbers than the desktop build (< desktop, > web)"
  exit 1
fi
echo "same numbers on the web and the desktop:"
grep -E '"(PlayerCoinData|PlayerLevelData|NormalStageData|PlayerGemData)"' "$dir/web.json" || true
