#!/usr/bin/env bash
# Installs every Debian package the project needs, skipping those already present.
# Uses sudo when not run as root. The one list of packages lives here.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang clang-format clang-tidy libclang-rt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev nlohmann-json3-dev libstb-dev
  libfontconfig-dev fonts-nanum fontconfig
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool mesa-utils libgl1-mesa-dri
  gnuplot-nox ffmpeg
  python3 python3-distributed
  # The web build: Debian's emscripten and node, and what builds the libraries from Debian's
  # source packages (dpkg-source; tclsh makes SQLite's single-file source).
  emscripten node-acorn nodejs dpkg-dev tcl
)
# The browser tests: the system's Chromium, and node with npm for their driver (a node
# that came with its own npm needs no other).
PACKAGES+=(chromium nodejs)
if ! command -v npm >/dev/null; then
  PACKAGES+=(npm)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is already installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
