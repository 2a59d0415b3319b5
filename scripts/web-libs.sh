#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, SDL2_ttf, SDL2_mixer, FreeType, Bullet, SQLite,
# GoogleTest and Google Benchmark) with emscripten from Debian's own source packages, into a cache outside the build
# folder keyed by the toolchain's and the packages' versions, and prints the cache's prefix.
# A second run with the same versions finds the cache and takes no time.
#
# The source packages come through a private apt state whose deb-src list is derived from the
# machine's own configured Debian sources, so the system's apt setup is left as it is.
# usage: scripts/web-libs.sh            (progress goes to stderr, the prefix to stdout)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${SCRAPLINE_JOBS:-$(nproc)}"

say() { echo "web-libs: $*" >&2; }
# shellcheck source=scripts/web-env.sh
source "$here/web-env.sh"

# Each library: the binary package whose source it is built from (its version names the cache).
declare -A SOURCE_OF=(
  [sdl2]=libsdl2-dev [ttf]=libsdl2-ttf-dev [mixer]=libsdl2-mixer-dev
  [freetype]=libfreetype-dev [bullet]=libbullet-dev [sqlite]=libsqlite3-dev
  [benchmark]=libbenchmark-dev
)
ORDER=(freetype sdl2 ttf mixer bullet sqlite benchmark)

source_name() { dpkg-query -W -f='${source:Package}' "$1"; }
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }

key_text="$(emcc --version | sed -n 1p)"
for lib in "${ORDER[@]}"; do
  key_text+=" $(source_name "${SOURCE_OF[$lib]}")=$(source_version "${SOURCE_OF[$lib]}")"
done
key_text+=" googletest=$(dpkg-query -W -f='${Version}' googletest)"
key_text+=" script=$(sha256sum "$0" | cut -c1-16)"
key="$(echo "$key_text" | sha256sum | cut -c1-16)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/scrapline/web-libs"
prefix="$cache/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
# Two builds at once (two work trees of the same user) take turns; the second finds the first's.
mkdir -p "$cache"
exec 9>"$cache/.lock-$key"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say "building the libraries into $prefix (once for these versions)"
rm -rf "$prefix"
work="$cache/work-$key"
rm -rf "$work"
mkdir -p "$prefix/include" "$prefix/lib" "$work/src"
trap 'rm -rf "$work"' EXIT

# --- the sources, through a private apt state ---------------------------------------------------
apt_dir="$work/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" -qq update
wanted=()
for lib in "${ORDER[@]}"; do
  wanted+=("$(source_name "${SOURCE_OF[$lib]}")=$(source_version "${SOURCE_OF[$lib]}")")
done
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only "${wanted[@]}" >/dev/null)
declare -A SRC
for lib in "${ORDER[@]}"; do
  name="$(source_name "${SOURCE_OF[$lib]}")"
  dsc="$(ls "$work/src/${name}_"*.dsc)"
  (cd "$work/src" && dpkg-source --no-check -x "$dsc" "$lib" >/dev/null)
  SRC[$lib]="$work/src/$lib"
done

# --- the builds ---------------------------------------------------------------------------------
cmake_lib() {  # cmake_lib NAME SOURCE_DIR CMAKE_ARGS...
  local name="$1" src="$2"
  shift 2
  say "$name"
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 60 "$work/$name.log" >&2; exit 1; }
}

cmake_lib freetype "${SRC[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2 "${SRC[sdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF
cmake_lib ttf "${SRC[ttf]}" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
# The game's sounds are made by its own synthesizer or read from WAV files: no other codec.
cmake_lib mixer "${SRC[mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
cmake_lib bullet "${SRC[bullet]}" -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
cmake_lib googletest /usr/src/googletest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
# Debian's benchmark takes its version from the project, not from git.
cmake_lib benchmark "${SRC[benchmark]}" -DGIT_VERSION=0.0.0 -DBENCHMARK_ENABLE_TESTING=OFF \
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON

# SQLite: the amalgamation is generated by the source tree's own tools on the host, then compiled
# for the web with the options the game relies on (WAL, no threads, no extensions to load).
say "sqlite"
(mkdir -p "$work/build-sqlite" && cd "$work/build-sqlite" &&
  "${SRC[sqlite]}/configure" --disable-tcl >"$work/sqlite.log" 2>&1 &&
  make sqlite3.c >>"$work/sqlite.log" 2>&1) || { tail -n 40 "$work/sqlite.log" >&2; exit 1; }
emcc -O2 -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/"

# Header-only libraries are the system's own, seen through the prefix.
for dir in glm nlohmann stb; do
  ln -sfn "/usr/include/$dir" "$prefix/include/$dir"
done
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

echo "$key_text" >"$prefix/.complete"
say "done"
echo "$prefix"
