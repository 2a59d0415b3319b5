#!/usr/bin/env bash
# One save, one writer: while the game runs, a second copy and `prefs set` are refused (and
# change nothing) while `prefs dump` may look. `prefs dump` never moves a damaged file: it says
# so and fails; only the game moves it aside. A new save folder and file are the player's alone.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup inuse
saved="$XDG_DATA_HOME/scrapline/scrapline.db"

# The first run makes the default save: folder 0700, file 0600.
"$scrapline" --headless --seed 3 --frames 5 2> /dev/null
[ "$(stat -c %a "$XDG_DATA_HOME/scrapline")" = 700 ] || { echo "folder mode $(stat -c %a "$XDG_DATA_HOME/scrapline")"; exit 1; }
[ "$(stat -c %a "$saved")" = 600 ] || { echo "file mode $(stat -c %a "$saved")"; exit 1; }

"$scrapline" prefs set PlayerCoinData int 500 --save "$db" > /dev/null
# The first copy holds the save from its first frames (the picture says it got there) until it
# is told to stop, however long the checks below take.
printf 'frames 5\nscreenshot %s\nwait 600\nquit\n' "$dir/holding.png" > "$dir/hold.txt"
cmd=("$scrapline" --save "$db" --seed 3 --window 540x960 --script "$dir/hold.txt")
SDL_AUDIODRIVER=dummy "${cmd[@]}" 2> /dev/null &
first=$!
until [ -s "$dir/holding.png" ]; do
  kill -0 "$first" 2> /dev/null || { echo "the first copy ended before it held the save"; exit 1; }
  sleep 0.05
done

set +e
"$scrapline" --headless --seed 3 --frames 5 --save "$db" 2> "$dir/second.txt"
second=$?
"$scrapline" prefs set PlayerCoinData int 9 --save "$db" > /dev/null 2> "$dir/set.txt"
set_code=$?
"$scrapline" prefs dump --save "$db" > "$dir/dump.txt" 2> /dev/null
dump_code=$?
set -e
# SDL turns the signal into a quit: the game ends as when its window is closed.
kill -TERM "$first"
wait "$first"

[ "$second" -ne 0 ] && grep -q 'is in use by another copy of the game' "$dir/second.txt" ||
  { echo "the second copy ran (exit $second):"; cat "$dir/second.txt"; exit 1; }
[ "$set_code" -ne 0 ] && grep -q 'is in use by a running game' "$dir/set.txt" ||
  { echo "prefs set on a save in use (exit $set_code):"; cat "$dir/set.txt"; exit 1; }
[ "$dump_code" -eq 0 ] && grep -q '"PlayerCoinData": {"kind": "int", "value": 500}' "$dir/dump.txt" ||
  { echo "prefs dump could not look at the save in use"; exit 1; }
"$scrapline" prefs dump --save "$db" | grep -q '"PlayerCoinData": {"kind": "int", "value": 500}' ||
  { echo "the refused set changed the save"; exit 1; }
"$scrapline" prefs set PlayerCoinData int 9 --save "$db" > /dev/null ||
  { echo "prefs set refused after the game ended"; exit 1; }

# A damaged save: the dump reports it and leaves it; the game moves it aside.
printf 'these bytes are no store' > "$db"
rm -f "$db-wal" "$db-shm"
set +e
"$scrapline" prefs dump --save "$db" > "$dir/out.txt" 2> "$dir/err.txt"
code=$?
set -e
[ "$code" -eq 1 ] && grep -q 'damaged and cannot be read; it was left as it is' "$dir/err.txt" ||
  { echo "dump of a damaged save (exit $code):"; cat "$dir/out.txt" "$dir/err.txt"; exit 1; }
[ "$(cat "$db")" = 'these bytes are no store' ] || { echo "the dump changed the damaged file"; exit 1; }
if ls "$db".damaged-* > /dev/null 2>&1; then echo "the dump moved the file aside"; exit 1; fi
"$scrapline" --headless --seed 3 --frames 2 --save "$db" 2> /dev/null
ls "$db".damaged-* > /dev/null 2>&1 || { echo "the game did not move the damaged file aside"; exit 1; }
[ "$(stat -c %a "$db")" = 600 ] || { echo "fresh file mode $(stat -c %a "$db")"; exit 1; }
echo "save in use: ok"
