#!/usr/bin/env bash
# Sound recorded through SDL's disk audio driver in the real window: a 10-second battle with
# the default settings is heard; with Mute = 1 it is silent whatever the volumes; with the
# effect volume at 0 and the music at 1 only the music is heard (its level equals that of the
# main screen without a battle); with the music at 0 the shots are heard. A headless run opens
# no audio device. Prints the RMS of every recording (16-bit full scale is 32767).
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
own_display "$@"
e2e_setup sound
set_pref TutorialFinished int 1
set_pref PlayerMaxTurretCountData int 3
seed_turrets 3 2

cat > "$dir/battle.txt" <<SCRIPT
frames 20
click StartBattleButton
frames 3
click NormalBattleButton
wait 10
quit
SCRIPT
cat > "$dir/idle.txt" <<SCRIPT
frames 23
wait 10
quit
SCRIPT

# record NAME SCRIPT BGM SFX MUTE: plays SCRIPT on a copy of the save, records NAME.raw.
record() {
  local name="$1" script="$2"
  cp "$db" "$dir/$name.db"
  "$scrapline" prefs set BGMVolume float "$3" --save "$dir/$name.db" > /dev/null
  "$scrapline" prefs set SFXVolume float "$4" --save "$dir/$name.db" > /dev/null
  "$scrapline" prefs set Mute int "$5" --save "$dir/$name.db" > /dev/null
  local run=("$scrapline" --save "$dir/$name.db" --seed 11 --window 540x960 --script "$script")
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/$name.raw" "${run[@]}" > "$dir/$name.log" 2>&1
}

# rms NAME: the RMS and the peak of NAME.raw (signed 16-bit samples) from its first sound to
# its last: the device records silence while the game loads and closes, longer on a busy
# machine, and that silence says nothing about the levels.
rms() {
  od -An -v -td2 -w2 "$dir/$1.raw" |
    awk '$1 != 0 || n > 0 { ps += $1 * $1; pn++ }
         $1 != 0 { s += ps; n += pn; ps = pn = 0; a = $1 < 0 ? -$1 : $1; if (a > m) m = a }
         END { if (n == 0) { print "0 0" } else { printf "%.1f %d\n", sqrt(s / n), m } }'
}

record default "$dir/battle.txt" 0.5 0.5 0
record muted "$dir/battle.txt" 1 1 1
record musiconly "$dir/battle.txt" 1 0 0
record idle "$dir/idle.txt" 1 0 0
record effects "$dir/battle.txt" 0 1 0

read -r default_rms default_peak < <(rms default)
read -r muted_rms muted_peak < <(rms muted)
read -r music_rms music_peak < <(rms musiconly)
read -r idle_rms idle_peak < <(rms idle)
read -r effects_rms effects_peak < <(rms effects)
echo "battle, music 0.5, effects 0.5:  RMS $default_rms, peak $default_peak"
echo "battle, Mute = 1, volumes 1:     RMS $muted_rms, peak $muted_peak"
echo "battle, music 1, effects 0:      RMS $music_rms, peak $music_peak"
echo "main screen, music 1, effects 0: RMS $idle_rms, peak $idle_peak"
echo "battle, music 0, effects 1:      RMS $effects_rms, peak $effects_peak"

FLOOR=50
fail() { echo "$1"; exit 1; }
awk -v r="$default_rms" -v f="$FLOOR" 'BEGIN { exit !(r > f) }' ||
  fail "the battle is not heard (RMS $default_rms, floor $FLOOR)"
[ "$muted_peak" -eq 0 ] || fail "muted, yet a sample reached $muted_peak"
awk -v r="$effects_rms" -v f="$FLOOR" 'BEGIN { exit !(r > f) }' ||
  fail "the shots are not heard without music (RMS $effects_rms)"
awk -v r="$music_rms" -v f="$FLOOR" 'BEGIN { exit !(r > f) }' ||
  fail "the music is not heard (RMS $music_rms)"
# The battle adds nothing to the music when the effects are at 0: the same level within 10 %.
awk -v b="$music_rms" -v i="$idle_rms" 'BEGIN { d = b - i; if (d < 0) d = -d; exit !(d < 0.1 * i) }' ||
  fail "with the effects at 0 the battle ($music_rms) differs from the music alone ($idle_rms)"
# The music loop is identical in both runs; the shots overlap it, so the peak may only rise
# when effects are heard.
[ "$music_peak" -le $((idle_peak + idle_peak / 10)) ] ||
  fail "with the effects at 0 a louder sample ($music_peak) than the music's ($idle_peak) was heard"

# A headless run plays nothing and opens no audio device: the disk driver writes no file.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/headless.raw" \
  "$scrapline" --save "$dir/default.db" --headless --seconds 3 > /dev/null 2>&1
[ ! -e "$dir/headless.raw" ] || fail "the headless run opened the audio device"
echo "sound through the disk audio driver: ok"
