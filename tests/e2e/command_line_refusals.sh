#!/usr/bin/env bash
# Odd command lines and scripts end at once with a clear message instead of hanging, and the
# harmless oddities (a byte-order mark, trailing comments) play.
set -euo pipefail
scrapline="$1"
source "$(dirname "$0")/common.sh"
e2e_setup cli
mkdir "$dir/folder.txt"
printf 'wait 1e30\n' > "$dir/long_wait.txt"
printf '\xEF\xBB\xBFframes 3 # three frames\nquit # done\n' > "$dir/bom.txt"
{ printf 'frames '; head -c 3000000 /dev/zero | tr '\0' '\377'; printf '\n'; } > "$dir/binary.txt"

# refuse EXPECTED_MESSAGE ARGS...: the run fails within seconds and says EXPECTED_MESSAGE.
refuse() {
  local expected="$1"
  shift
  set +e
  timeout 20 "$scrapline" --headless --seed 3 --save "$db" "$@" > /dev/null 2> "$dir/err.txt"
  local code=$?
  set -e
  if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
    echo "not refused (exit $code): $*"; exit 1
  fi
  grep -qF -- "$expected" "$dir/err.txt" || { echo "for $*:"; cat "$dir/err.txt"; exit 1; }
  local size
  size=$(stat -c %s "$dir/err.txt")
  [ "$size" -lt 2000 ] || { echo "a $size-byte message for $*"; exit 1; }
}
refuse "the script is not a regular file" --script "$dir/folder.txt"
refuse "--seconds needs a number from 0 to 86400, got 'inf'" --seconds inf
refuse "--seconds needs a number from 0 to 86400, got '3e38'" --seconds 3e38
refuse "--time-scale needs a number from 0.01 to 100, got '1e-30'" --time-scale 1e-30 --seconds 1
refuse "wait needs a time of zero or more seconds, at most 86400" --script "$dir/long_wait.txt"
refuse "'\\xFF\\xFF\\xFF" --script "$dir/binary.txt"

timeout 20 "$scrapline" --headless --seed 3 --save "$db" --script "$dir/bom.txt" 2> "$dir/err.txt" ||
  { echo "the script with a byte-order mark and comments did not play:"; cat "$dir/err.txt"; exit 1; }
echo "command-line refusals: ok"
