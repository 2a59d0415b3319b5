# Sourced by the end-to-end scripts (after `scrapline="$1"`): a throw-away home folder and
# save file, the store set-up the scripts share, and a game in a real X11 window for the runs
# that drive it with xdotool.

# e2e_setup NAME: $dir (removed on exit unless KEEP_E2E_DIR is set, to look into a failing
# run), $XDG_DATA_HOME inside it, $db = $dir/NAME.db.
e2e_setup() {
  dir="$(mktemp -d)"
  [ -n "${KEEP_E2E_DIR:-}" ] || trap 'rm -rf "$dir"' EXIT
  export XDG_DATA_HOME="$dir/xdg"
  db="$dir/$1.db"
}

# set_pref KEY KIND VALUE: writes one stored value of $db.
set_pref() { "$scrapline" prefs set "$@" --save "$db" > /dev/null; }

# seed_turrets COUNT SPACING [zigzag]: COUNT ordinary turrets of kinds 0, 1, 2, ... on a row
# through the field's centre, SPACING apart; with "zigzag" every second one a unit behind.
seed_turrets() {
  local count="$1" spacing="$2" zigzag="${3:-}"
  set_pref TurretCountData int "$count"
  for ((i = 0; i < count; i++)); do
    set_pref "TurretNumberData$i" int "$i"
    set_pref "TurretPosXData$i" float "$(( (i - (count - 1) / 2) * spacing ))"
    if [ "$zigzag" = zigzag ]; then
      set_pref "TurretPosZData$i" float "$(( i % 2 ))"
    else
      set_pref "TurretPosZData$i" float 0
    fi
  done
}

# expect_drawn FOLDER NAME...: fails unless every FOLDER/NAME.png shows a drawn scene. A flat
# picture compresses to almost nothing; a drawn scene does not.
expect_drawn() {
  local folder="$1" png size
  shift
  for png in "$@"; do
    size=$(stat -c %s "$folder/$png.png")
    if [ "$size" -lt 20000 ]; then
      echo "$png.png looks blank ($size bytes)"
      exit 1
    fi
  done
}

# The virtual X display each windowed run gets for itself.
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")

# own_display ARGS: runs this script again under an X display of its own; call it first, with
# the script's arguments. On a shared display another test's window opening over this one takes
# its focus, which cancels a press the script holds, and moves the pointer in it; the real
# pointer of an xdotool run would reach other windows too.
own_display() {
  if [ -z "${SCRAPLINE_OWN_DISPLAY:-}" ]; then
    SCRAPLINE_OWN_DISPLAY=1 exec "${xvfb[@]}" bash "$0" "$@"
  fi
}

# wait_for_file PATH: waits until the game of window_game_start has written PATH (a screenshot
# its script takes when it reaches a point); fails with its log when the game ends first.
wait_for_file() {
  until [ -s "$1" ]; do
    if ! kill -0 "$game" 2> /dev/null; then
      echo "the game ended before it wrote $(basename "$1")"
      grep -v '^info' "$dir/log.txt"
      exit 1
    fi
    sleep 0.05
  done
}

# window_game_start LINE...: starts the game on $db (seed 5, and the options of the array
# window_game_args when it is set) in a 540 x 960 window in the
# background ($game) under a script of the given lines, then ends with `quit`. It returns once
# the window ($window) is found and the game has drawn its first frames, so it takes input.
window_game_start() {
  {
    printf 'frames 5\nscreenshot %s\n' "$dir/ready.png"
    printf '%s\n' "$@" quit
  } > "$dir/window_script.txt"
  SDL_AUDIODRIVER=dummy "$scrapline" --save "$db" --seed 5 --window 540x960 \
    ${window_game_args[@]+"${window_game_args[@]}"} \
    --script "$dir/window_script.txt" > "$dir/log.txt" 2>&1 &
  game=$!
  window=""
  until [ -n "$window" ]; do
    if ! kill -0 "$game" 2> /dev/null; then
      echo "no game window"
      cat "$dir/log.txt"
      exit 1
    fi
    sleep 0.05
    window="$(xdotool search --name '^Scrapline$' 2> /dev/null | head -1 || true)"
  done
  wait_for_file "$dir/ready.png"
}

# window_game_finish: waits for the game of window_game_start; fails with its log unless it
# ended well (every `expect` of its script held).
window_game_finish() {
  local code=0
  wait "$game" || code=$?
  if [ "$code" -ne 0 ]; then
    echo "the game ended with $code"
    grep -v '^info' "$dir/log.txt"
    exit 1
  fi
}
