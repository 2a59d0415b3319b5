#!/usr/bin/env bash
# The developer overlay in the real window: F3 shows it over a busy battle (frame graph, draw
# calls, objects, pools, stored values) and F3 hides it again. Prints the frame work time of
# the battle before the overlay was ever shown, then shown and hidden twice, all in one run.
# Screenshots stay in $SCRAPLINE_SHOTS when it is set.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup overlay
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots"
fail() { echo "$1"; exit 1; }
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 6
set_pref NormalStageData int 40
seed_turrets 3 2 zigzag

cat > "$dir/overlay.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click NormalBattleButton
wait 4
frame-times 180
key F3
frames 30
screenshot $shots/overlay_shown.png
frame-times 180
key F3
frames 5
screenshot $shots/overlay_hidden.png
frame-times 180
key F3
frame-times 180
key F3
frame-times 180
quit
SCRIPT
run=("$scrapline" --save "$db" --seed 5 --window 540x960 --log "$dir/log.txt"
     --script "$dir/overlay.txt")
SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; fail "the run failed"; }

mapfile -t times < <(grep -o "frame-times: .*" "$dir/log.txt")
[ "${#times[@]}" -eq 5 ] || fail "expected five frame-time measurements"
phases=("never shown" "shown" "hidden" "shown again" "hidden again")
for i in 0 1 2 3 4; do printf 'busy battle, overlay %-13s %s\n' "${phases[$i]}:" "${times[$i]}"; done
expect_drawn "$shots" overlay_shown overlay_hidden
cmp -s "$shots/overlay_shown.png" "$shots/overlay_hidden.png" && fail "F3 changed nothing"
echo "developer overlay in the window: ok"
