# Sourced by the end-to-end scripts (after `scrapline="$1"`): a throw-away home folder and
# save file, and the store set-up the scripts share.

# e2e_setup NAME: $dir (removed on exit), $XDG_DATA_HOME inside it, $db = $dir/NAME.db.
e2e_setup() {
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' EXIT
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
