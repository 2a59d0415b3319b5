#!/usr/bin/env bash
# A minute of battle at the first-run volumes, recorded through SDL's disk audio driver in real
# time, is as loud as mobile games and streaming services play: -16 LUFS integrated (within
# 2 LU), its true peak under -1 dBTP.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/sound_common.sh"
own_display "$@"
e2e_setup loudness
sound_setup 60

record battle 0.5 0.5 0
read -r integrated true_peak < <(loudness battle)
echo "a minute of battle at volumes 0.5: $integrated LUFS, true peak $true_peak dBTP"
check "$integrated >= -18 && $integrated <= -14" "the battle plays at $integrated LUFS, not -16"
check "$true_peak < -1" "the true peak reaches $true_peak dBTP"
echo "loudness of a minute of battle: ok"
