#!/usr/bin/env bash
# The sound of a battle recorded through SDL's disk audio driver in the real window, 10 seconds
# at a time. With Mute = 1 it is silent whatever the volumes. Each slider acts alone: halving
# the music with the effects at 0 lowers the recording by 6 LU, and the same for the effects
# with the music at 0, so each holds only its own sound. Music sits at least 6 LU under the
# effects. At full volume nothing clips. A headless run opens no audio device.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/sound_common.sh"
own_display "$@"
e2e_setup sound
sound_setup 10

record muted 1 1 1
record music 0.5 0 0
record music_half 0.25 0 0
record effects 0 0.5 0
record effects_half 0 0.25 0
record full 1 1 0

read -r music_i music_tp < <(loudness music)
read -r music_half_i _ < <(loudness music_half)
read -r effects_i effects_tp < <(loudness effects)
read -r effects_half_i _ < <(loudness effects_half)
read -r full_i full_tp < <(loudness full)
muted_peak=$(peak muted)
full_peak=$(peak full)
echo "Mute = 1, volumes 1:        peak sample $muted_peak"
echo "music 0.5, effects 0:       $music_i LUFS, true peak $music_tp dBTP"
echo "music 0.25, effects 0:      $music_half_i LUFS"
echo "music 0, effects 0.5:       $effects_i LUFS, true peak $effects_tp dBTP"
echo "music 0, effects 0.25:      $effects_half_i LUFS"
echo "music 1, effects 1:         $full_i LUFS, true peak $full_tp dBTP, peak sample $full_peak"

[ "$muted_peak" -eq 0 ] || fail "muted, yet a sample reached $muted_peak"
check "$music_i > -40" "the music is not heard ($music_i LUFS)"
check "$effects_i > -40" "the effects are not heard ($effects_i LUFS)"
d=$(awk -v a="$music_i" -v b="$music_half_i" 'BEGIN { print a - b }')
check "$d > 5 && $d < 7" "half the music made $d LU less: the recording holds more than music"
d=$(awk -v a="$effects_i" -v b="$effects_half_i" 'BEGIN { print a - b }')
check "$d > 5 && $d < 7" "half the effects made $d LU less: the recording holds more than effects"
check "$effects_i - $music_i >= 6" "the music ($music_i) is not 6 LU under the effects ($effects_i)"
[ "$full_peak" -lt 32767 ] || fail "at full volume the mix clipped"

# A headless run plays nothing and opens no audio device: the disk driver writes no file.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/headless.raw" \
  "$scrapline" --save "$dir/muted.db" --headless --seconds 3 > /dev/null 2>&1
[ ! -e "$dir/headless.raw" ] || fail "the headless run opened the audio device"
echo "sound through the disk audio driver: ok"
