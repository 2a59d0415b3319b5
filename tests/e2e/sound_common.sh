# Sourced by the disk-audio scripts after common.sh: a save with turrets for a battle, a
# recorder through SDL's disk audio driver and ffmpeg's EBU R128 meter.

# sound_setup: the save and a battle script that fights for SECONDS (the first argument).
sound_setup() {
  set_pref TutorialFinished int 1
  set_pref PlayerMaxTurretCountData int 5
  # Strong turrets, so that a minute of battle is a minute of shooting rather than a loss.
  set_pref AttributeTurretHealthData int 40
  seed_turrets 5 2
  cat > "$dir/battle.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click NormalBattleButton
wait $1
quit
SCRIPT
}

# record NAME BGM SFX MUTE: plays the battle on a copy of the save, records NAME.raw (signed
# 16-bit stereo at 44100 Hz).
record() {
  local name="$1"
  cp "$db" "$dir/$name.db"
  "$scrapline" prefs set BGMVolume float "$2" --save "$dir/$name.db" > /dev/null
  "$scrapline" prefs set SFXVolume float "$3" --save "$dir/$name.db" > /dev/null
  "$scrapline" prefs set Mute int "$4" --save "$dir/$name.db" > /dev/null
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/$name.raw" \
    "$scrapline" --save "$dir/$name.db" --seed 11 --window 540x960 --script "$dir/battle.txt" \
    > "$dir/$name.log" 2>&1
}

# loudness NAME: "INTEGRATED_LUFS TRUE_PEAK_DBTP" of NAME.raw. The meter's gate leaves out
# the silence recorded while the game loads and closes.
loudness() {
  ffmpeg -hide_banner -nostats -f s16le -ar 44100 -ac 2 -i "$dir/$1.raw" \
    -af ebur128=peak=true -f null - 2>&1 |
    awk '/Integrated loudness:/ { s = 1 } s && /I:/ { i = $2 } /True peak:/ { t = 1 }
         t && /Peak:/ { p = $2 } END { print i, p }'
}

# peak NAME: the largest sample of NAME.raw, 0 for a silent recording.
peak() {
  od -An -v -td2 -w2 "$dir/$1.raw" |
    awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { print m + 0 }'
}

fail() { echo "$1"; exit 1; }
# check CONDITION MESSAGE: fails with MESSAGE unless the awk CONDITION holds.
check() { awk "BEGIN { exit !($1) }" || fail "$2"; }
