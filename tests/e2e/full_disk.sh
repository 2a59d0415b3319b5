#!/usr/bin/env bash
# The save on a disk that fills up during play: a small tmpfs in a private mount namespace
# holds the save. While a filler takes every byte that comes free, the game folds its log back
# into the file and keeps saving. Once another program holds the file open for reading, the log
# cannot be folded and no commit fits: the game keeps playing, shows its notice once, and at
# exit says how much was not saved and exits 4. The save opens afterwards with what was saved.
# Skipped (77) where no private tmpfs can be mounted.
set -euo pipefail
scrapline="$1"
if [ "${2:-}" != inside ]; then
  if ! unshare -rm true 2> /dev/null; then echo "no private mount namespace here: skipped"; exit 77; fi
  exec unshare -rm bash "$0" "$scrapline" inside
fi
source "$(dirname "$0")/common.sh"
e2e_setup full
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots" "$dir/disk"
mount -t tmpfs -o size=2m tmpfs "$dir/disk" || { echo "cannot mount a tmpfs: skipped"; exit 77; }
trap 'umount "$dir/disk" 2> /dev/null; rm -rf "$dir"' EXIT
db="$dir/disk/save.db"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2 zigzag

cat > "$dir/play.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click NormalBattleButton
wait 18
screenshot $shots/full_disk.png
wait 3
quit
SCRIPT

cmd=("$scrapline" --save "$db" --seed 3 --window 540x960 --script "$dir/play.txt" --log "$dir/game.log")
on_a_display cmd
set +e
SDL_AUDIODRIVER=dummy "${cmd[@]}" 2> "$dir/err.txt" &
game=$!
sleep 5
# A full disk: every byte that comes free is taken at once, also what folding the log frees.
for _ in $(seq 50); do
  dd if=/dev/zero bs=4k count=1000 >> "$dir/disk/filler" 2> /dev/null
  sleep 0.1
done
"$scrapline" prefs dump --save "$db" > "$dir/while_full.json" 2> /dev/null
# A reader keeps the log from being folded back: now nothing fits.
python3 -c '
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("BEGIN")
c.execute("SELECT count(*) FROM prefs").fetchall()
print("reading", flush=True)
time.sleep(120)
' "$db" > "$dir/reader.out" &
reader=$!
for _ in $(seq 50); do
  dd if=/dev/zero bs=4k count=1000 >> "$dir/disk/filler" 2> /dev/null
  sleep 0.1
done &
wait "$game"
code=$?
kill "$reader"
wait
set -e
rm -f "$dir/disk/filler"

failures=$(grep -c 'cannot save the store' "$dir/game.log" || true)
[ "$failures" -eq 1 ] || { echo "$failures failure lines, expected one"; grep store "$dir/game.log"; exit 1; }
grep -q 'changed values of this run were not saved' "$dir/game.log" ||
  { echo "no report at exit"; tail -5 "$dir/game.log"; exit 1; }
[ "$code" -eq 4 ] || { echo "exit code $code, expected 4"; cat "$dir/err.txt"; exit 1; }

coins() { grep -o '"PlayerCoinData": {"kind": "int", "value": [0-9]*}' | grep -o '[0-9]*}$' | tr -d '}'; }
full=$(coins < "$dir/while_full.json")
dump=$("$scrapline" prefs dump --save "$db") || { echo "the save does not open afterwards"; exit 1; }
after=$(coins <<< "$dump")
[ -n "$full" ] && [ "$full" -gt 0 ] || { echo "nothing was saved while the disk was full"; exit 1; }
[ "$after" -ge "$full" ] || { echo "coins $after after the run, $full saved while full"; exit 1; }
grep -q '"TurretCountData": {"kind": "int", "value": 3}' <<< "$dump" ||
  { echo "progress saved before the disk filled is gone"; echo "$dump"; exit 1; }
echo "full disk: ok (coins saved while full: $full, after: $after)"
