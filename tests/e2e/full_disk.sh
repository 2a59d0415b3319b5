#!/usr/bin/env bash
# The save on a disk that fills up during play: a small tmpfs in a private mount namespace
# holds the save. While a filler takes every byte that comes free, the game folds its log back
# into the file and keeps saving. Once another program holds the file open for reading, the log
# cannot be folded and no commit fits: the game keeps playing, shows its notice once, and at
# exit says how much was not saved and exits 4. The save opens afterwards with what was saved.
# Each step waits for what the game did (its save, its log), however slowly it runs; the save
# is read and the reader started while the game is stopped (SIGSTOP), so no read of ours meets
# a fold of its log. Skipped (77) where no private tmpfs can be mounted.
set -euo pipefail
scrapline="$1"
# The game is a child of this script, so it can be stopped and ended; it gets an X display of
# its own, as every window run does, so no other test's window takes its focus.
if [ -z "${SCRAPLINE_OWN_DISPLAY:-}" ]; then
  SCRAPLINE_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
if [ "${2:-}" != inside ]; then
  if ! unshare -rm true 2> /dev/null; then echo "no private mount namespace here: skipped"; exit 77; fi
  exec unshare -rm bash "$0" "$scrapline" inside
fi
source "$(dirname "$0")/common.sh"
e2e_setup full
shots="${SCRAPLINE_SHOTS:-$dir}"
mkdir -p "$shots" "$dir/disk"
mount -t tmpfs -o size=2m tmpfs "$dir/disk" || { echo "cannot mount a tmpfs: skipped"; exit 77; }
game="" reader="" filler=""
cleanup() {
  for pid in $game $reader $filler; do
    kill -CONT "$pid" 2> /dev/null || true
    kill "$pid" 2> /dev/null || true
  done
  umount "$dir/disk" 2> /dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
db="$dir/disk/save.db"
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2 zigzag

# The battle runs until the game is told to close; a picture every two seconds shows the
# notice once it is up.
{
  printf '%s\n' "frames 20" "click StartBattleButton" "frames 3" "click NormalBattleButton"
  for _ in $(seq 300); do printf 'wait 2\nscreenshot %s\n' "$shots/full_disk.png"; done
  echo "wait 86400"
} > "$dir/play.txt"

fail() {
  echo "$1"
  [ -e "$dir/game.log" ] && grep -v '^info' "$dir/game.log" | tail -5
  exit 1
}
count() { grep -c "$1" "$dir/game.log" 2> /dev/null || true; }
# await TEXT COMMAND...: runs COMMAND until it succeeds; fails with TEXT when the game is gone
# or after 150 seconds.
await() {
  local text="$1" tries=0
  shift
  until "$@"; do
    kill -0 "$game" 2> /dev/null || fail "the game ended while waiting for $text"
    tries=$((tries + 1))
    [ "$tries" -lt 750 ] || fail "no $text after 150 seconds"
    sleep 0.2
  done
}
# while_stopped COMMAND...: runs COMMAND while the game stands still.
while_stopped() {
  kill -STOP "$game" 2> /dev/null || return 1
  local code=0
  "$@" || code=$?
  kill -CONT "$game"
  return "$code"
}
# read_coins: $saved = the coins in the save; fails when there are none or the save cannot be
# read just now.
read_coins() {
  saved=$("$scrapline" prefs dump --save "$db" 2> /dev/null |
    grep -o '"PlayerCoinData": {"kind": "int", "value": [0-9]*}' | grep -o '[0-9]*}$' |
    tr -d '}') && [ -n "$saved" ]
}
# fill: takes every free byte of the disk.
fill() {
  while dd if=/dev/zero bs=4k count=1000 >> "$dir/disk/filler" 2> /dev/null; do :; done
}

SDL_AUDIODRIVER=dummy "$scrapline" --save "$db" --seed 3 --window 540x960 \
  --script "$dir/play.txt" --log "$dir/game.log" 2> "$dir/err.txt" &
game=$!

# The battle earns coins and saves them while there is room.
earned() { read_coins && [ "$saved" -gt 0 ]; }
await "coins in the save" earned

# A full disk: every byte that comes free is taken at once, also what folding the log frees.
fill_up() { fill && read_coins && before=$saved; }
await "a full disk" while_stopped fill_up
(while :; do fill; sleep 0.1; done) &
filler=$!
more() { read_coins && [ "$saved" -gt "$before" ] && full=$saved; }
await "coins saved while the disk is full (more than $before)" while_stopped more

# A reader keeps the log from being folded back: now nothing fits.
start_reader() {
  python3 -c '
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("BEGIN")
c.execute("SELECT count(*) FROM prefs").fetchall()
print("reading", flush=True)
time.sleep(3600)
' "$db" > "$dir/reader.out" 2>&1 &
  reader=$!
  until grep -q reading "$dir/reader.out"; do
    if ! kill -0 "$reader" 2> /dev/null; then
      wait "$reader" || true
      reader=""
      return 1
    fi
    sleep 0.1
  done
}
await "a reader of the save" while_stopped start_reader
failing() { [ "$(count 'cannot save the store')" -gt 0 ]; }
await "a save that fails" failing
# One more picture, with the notice, before the game is closed.
pictures=$(count 'screenshot saved')
pictured() { [ "$(count 'screenshot saved')" -gt "$pictures" ]; }
await "a picture of the notice" pictured
kill -TERM "$game"
code=0
wait "$game" || code=$?
game=""
kill "$reader" "$filler"
wait "$reader" "$filler" 2> /dev/null || true
reader="" filler=""
rm -f "$dir/disk/filler"

failures=$(count 'cannot save the store')
[ "$failures" -eq 1 ] || { echo "$failures failure lines, expected one"; grep store "$dir/game.log"; exit 1; }
grep -q 'changed values of this run were not saved' "$dir/game.log" ||
  { echo "no report at exit"; tail -5 "$dir/game.log"; exit 1; }
[ "$code" -eq 4 ] || { echo "exit code $code, expected 4"; cat "$dir/err.txt"; exit 1; }

dump=$("$scrapline" prefs dump --save "$db") || { echo "the save does not open afterwards"; exit 1; }
after=$(grep -o '"PlayerCoinData": {"kind": "int", "value": [0-9]*}' <<< "$dump" |
  grep -o '[0-9]*}$' | tr -d '}')
[ "$after" -ge "$full" ] || { echo "coins $after after the run, $full saved while full"; exit 1; }
grep -q '"TurretCountData": {"kind": "int", "value": 3}' <<< "$dump" ||
  { echo "progress saved before the disk filled is gone"; echo "$dump"; exit 1; }
echo "full disk: ok (coins saved before it filled: $before, while full: $full, after: $after)"
