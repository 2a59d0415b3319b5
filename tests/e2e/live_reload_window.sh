#!/usr/bin/env bash
# Live data reload in the real window (--watch) on a copy of the data folder: an edited
# template is noticed and the scene rebuilt, and the next battle uses it; a broken edit during
# the battle, and one asking for more objects than the game can hold, are shown on screen and
# logged while the game goes on with the old data; mended on
# the metal screen, that screen is rebuilt and the way back to the main screen works. Prints
# the measured delays from each edit to its notice and to the rebuilt scene. Screenshots stay in
# $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup reload
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
fail() { echo "$1"; exit 1; }
data_src="$(dirname "$0")/../../data"
cp -r "$data_src" "$dir/data"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2
set_pref PlayerCoinData int 1234
slime="$dir/data/templates/EnemySlime.json"
cp "$slime" "$dir/slime.json"
main_scene="$dir/data/scenes/MainScene.json"
cp "$main_scene" "$dir/main.json"

cat > "$dir/play.txt" <<SCRIPT
frames 20
wait 6
screenshot $shots/reload_main.png
expect PlayerCoinData >= 1234
click StartBattleButton
frames 3
click NormalBattleButton
wait 3
screenshot $shots/reload_fast_battle.png
wait 5
screenshot $shots/reload_broken.png
click QuitBattleButton
wait 3
screenshot $shots/reload_after_battle.png
click CreateMetalButton
wait 5
screenshot $shots/reload_metal.png
click BackButton
wait 2
screenshot $shots/reload_home.png
quit
SCRIPT
run=("$scrapline" --save "$db" --data "$dir/data" --seed 3 --window 540x960 --watch
     --log "$dir/log.txt" --script "$dir/play.txt")
SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/out.txt" 2>&1 &
game=$!

# wait_for TEXT SECONDS: polls the log; prints the seconds since $edited, or fails.
edited=$(date +%s.%N)
wait_for() {
  local start="$edited" end
  for _ in $(seq $(( $2 * 50 ))); do
    if grep -q "$1" "$dir/log.txt" 2> /dev/null; then
      end=$(date +%s.%N)
      awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }'
      return 0
    fi
    sleep 0.02
  done
  kill "$game" 2> /dev/null || true
  cat "$dir/out.txt"
  fail "no '$1' in the log after $2 s"
}
wait_for "watching" 20 > /dev/null
sleep 1
# Beetles four times as fast.
sed -i 's/"moveSpeed": 1.3,/"moveSpeed": 5.2,/' "$dir/data/templates/EnemyBeetle.json"
edited=$(date +%s.%N)
noticed=$(wait_for "data changed on disk" 20)
took=$(wait_for "data reloaded" 20)
echo "edited template: noticed after $noticed s, scene rebuilt after $took s"

# During the battle (its first screenshot taken, five seconds of it to go): a broken edit is
# shown and logged, the battle goes on.
wait_for "reload_fast_battle.png" 40 > /dev/null
printf '{ "name": "EnemySlime", "components": [ { "type": "Enemy", "health": ' > "$slime"
edited=$(date +%s.%N)
took=$(wait_for "data changed but not reloaded" 20)
echo "broken edit reported after $took s"
# Data that would make far more objects than the game can hold is refused the same way.
python3 - "$main_scene" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1], encoding="utf-8"))
def walk(node):
    for c in node.get("components", []):
        if c["type"] == "EnemyManager":
            c["enemies"] = c["enemies"] * 3000
    for child in node.get("children", []):
        walk(child)
for obj in scene["objects"]:
    walk(obj)
json.dump(scene, open(sys.argv[1], "w", encoding="utf-8"), ensure_ascii=False)
PY
edited=$(date +%s.%N)
took=$(wait_for "more than the 200000 allowed" 20)
echo "an edit asking for millions of objects refused after $took s"
# Mended on the metal screen: that screen is rebuilt, and the way back still works.
wait_for "reload_after_battle.png" 40 > /dev/null
sleep 1
cp "$dir/slime.json" "$slime"
cp "$dir/main.json" "$main_scene"
edited=$(date +%s.%N)
took=$(wait_for "scene MetalCreateScene built again" 20)
echo "mended template on the metal screen: scene rebuilt after $took s"
wait "$game" || { cat "$dir/out.txt"; fail "the game did not go on after a broken edit"; }
grep -q "EnemySlime.json" "$dir/log.txt" || fail "the log does not name the broken file"
# Once the broken edit was reported, the only reload is the mended one on the metal screen.
reloads_after_broken=$(awk '/data changed but not reloaded/ { broken = 1 }
                             broken && /data reloaded/ { print }' "$dir/log.txt")
[ "$(printf '%s\n' "$reloads_after_broken" | wc -l)" -eq 1 ] &&
  grep -q "scene MetalCreateScene" <<< "$reloads_after_broken" ||
  fail "broken data was loaded: $reloads_after_broken"
expect_drawn "$shots" reload_main reload_fast_battle reload_broken reload_after_battle reload_metal reload_home
echo "live reload in the window: ok"
