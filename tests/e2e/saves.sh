#!/usr/bin/env bash
# Saves you cannot lose: each start keeps a copy of the save as it was, the last three of them;
# export then import gives back every key exactly and keeps the replaced save aside; a damaged,
# foreign or missing file, or a save a running game holds, is refused and changes nothing.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup saves
fail() { echo "$1"; exit 1; }

# dump_of FILE: the keys of a save file, read without changing it (through an export).
dump_of() {
  local copy="$dir/dump-$RANDOM.db"
  "$scrapline" save export "$copy" --save "$1" > /dev/null
  "$scrapline" prefs dump --save "$copy"
  rm -f "$copy"*
}
start() { "$scrapline" --save "$db" --seed 3 --headless --frames 2 > /dev/null 2>&1; }

# Four starts, each after a different coin count: the copies are of starts 4, 3 and 2.
for coins in 11 22 33 44; do
  set_pref PlayerCoinData int "$coins"
  start
done
for n in 1 2 3; do
  expected=$((55 - 11 * n))
  dump_of "$db.backup-$n" | grep -q "\"PlayerCoinData\": {\"kind\": \"int\", \"value\": $expected}" ||
    fail "backup $n does not hold the coins of its start ($expected): $(dump_of "$db.backup-$n")"
done
[ ! -e "$db.backup-4" ] || fail "a fourth backup was kept"
[ "$(stat -c %a "$db.backup-1")" = 600 ] || fail "the backup is readable by others"
# A fresh save (nothing there yet) makes no backup that would push out the good ones.
XDG_DATA_HOME="$dir/fresh" "$scrapline" --headless --seed 3 --frames 2 > /dev/null 2>&1
ls "$dir/fresh/scrapline/" | grep -q backup && fail "a fresh save was backed up"

# A damaged save starts afresh; the fresh save, holding only first-run values, never pushes
# the player's progress out of the copies, however often the game starts. The log names the
# newest good copy and the command that puts it back, and that command does.
set_pref PlayerCoinData int 777
for _ in 1 2 3; do start; done
truncate -s 100 "$db"
out=$("$scrapline" --save "$db" --headless --seed 3 --frames 2 2>&1)
echo "$out" | grep -q "The newest good copy is $db.backup-1" || fail "no backup named: $out"
restore=$(echo "$out" | grep -o "scrapline --save .* save import .*$")
for _ in 1 2 3; do start; done
for n in 1 2 3; do
  dump_of "$db.backup-$n" | grep -q '"PlayerCoinData": {"kind": "int", "value": 777}' ||
    fail "backup $n lost the progress after the damage: $(dump_of "$db.backup-$n")"
done
eval "\"$scrapline\"${restore#scrapline}" > /dev/null
dump_of "$db" | grep -q '"PlayerCoinData": {"kind": "int", "value": 777}' ||
  fail "the command in the log did not restore the backup"

# Folders made for a save are private whatever the umask.
(umask 000; XDG_DATA_HOME="$dir/xdg/home" "$scrapline" --headless --seed 3 --frames 2 > /dev/null 2>&1)
for made in xdg xdg/home xdg/home/scrapline; do
  [ "$(stat -c %a "$dir/$made")" = 700 ] || fail "$made was made $(stat -c %a "$dir/$made")"
done

# Export then import: every key comes back exactly.
set_pref PlayerGemData int -2147483648
set_pref BGMVolume float 0.1
set_pref SFXVolume float 3.4028235e38
set_pref PlayerName text "고철 Ünïcode 'quoted' \"x\"; DROP TABLE prefs"
"$scrapline" prefs dump --save "$db" > "$dir/before.json"
"$scrapline" save export "$dir/export.db" --save "$db"
[ "$(stat -c %a "$dir/export.db")" = 600 ] || fail "the export is readable by others"
[ ! -e "$dir/export.db-wal" ] || fail "the export is not a file of its own"
set_pref PlayerCoinData int 99999
set_pref BGMVolume float 0.7
# An import killed halfway left its copy; the next import clears it away.
for suffix in "" -wal -shm -journal; do printf 'half' > "$db.import-999999$suffix"; done
"$scrapline" save import "$dir/export.db" --save "$db" > "$dir/import.txt"
ls "$dir" | grep -q '\.import-' && fail "what a killed import left is still there"
ls "$dir" | grep 'before-import-' | grep -q -e '-wal$' -e '-shm$' &&
  fail "the save kept aside has log files beside it"
"$scrapline" prefs dump --save "$db" > "$dir/after.json"
cmp "$dir/before.json" "$dir/after.json" || fail "the import did not give back every key"
aside=$(ls -t "$dir" | grep 'saves.db.before-import-' | head -1)
[ -n "$aside" ] || fail "the replaced save was not kept aside"
dump_of "$dir/$aside" | grep -q '"PlayerCoinData": {"kind": "int", "value": 99999}' ||
  fail "the kept save is not the one that was replaced"
grep -q "kept at" "$dir/import.txt"

# Refusals: a message, a non-zero exit, and the save and its folder exactly as they were.
# SQLite may leave its shared-memory companions beside a file it only read.
state() { md5sum "$db"; ls "$dir" | grep -v -e "-shm$" -e "-wal$"; }
expect_refusal() {
  local code=0 out before
  before=$(state)
  out=$("$@" 2>&1 > /dev/null) || code=$?
  [ "$code" -ne 0 ] || fail "accepted: $*"
  [ -n "$out" ] || fail "no message for: $*"
  [ "$(state)" = "$before" ] || fail "a refused command changed something: $*"
  echo "refused: $out"
}
printf 'not a save at all' > "$dir/damaged.db"
expect_refusal "$scrapline" save import "$dir/damaged.db" --save "$db"
head -c 8192 "$dir/export.db" > "$dir/truncated.db"
expect_refusal "$scrapline" save import "$dir/truncated.db" --save "$db"
python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('create table notes(x)'); c.commit()" \
  "$dir/foreign.db"
expect_refusal "$scrapline" save import "$dir/foreign.db" --save "$db"
# A text of a megabyte is nothing the game writes: such a file is not imported.
python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('create table prefs(key \
TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)'); \
c.execute('insert into prefs values(?, 3, NULL, NULL, ?)', ('Note', 'x' * 1000000)); c.commit()" \
  "$dir/huge_text.db"
expect_refusal "$scrapline" save import "$dir/huge_text.db" --save "$db"
expect_refusal "$scrapline" save import "$dir/missing.db" --save "$db"
expect_refusal "$scrapline" save export "$dir/export.db" --save "$db"
expect_refusal "$scrapline" save import "$db" --save "$db"

# A running game holds its save: an import waits for it to close.
"$scrapline" --save "$db" --seed 3 --headless --frames 100000000 > /dev/null 2>&1 &
game=$!
for _ in $(seq 50); do [ -e "$db.lock" ] && break; sleep 0.1; done
sleep 0.5
code=0
out=$("$scrapline" save import "$dir/export.db" --save "$db" 2>&1) || code=$?
kill "$game"
wait "$game" 2> /dev/null || true
[ "$code" -ne 0 ] || fail "an import replaced the save of a running game"
echo "$out" | grep -q "in use by a running game" || fail "unclear refusal: $out"
echo "saves: ok"
