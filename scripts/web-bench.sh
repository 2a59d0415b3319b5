#!/usr/bin/env bash
# Weighs the web build's game step against the desktop's: the held-battle benchmark (the same
# 3000 frames of battles of fixed sizes) built as a desktop release and for the web, the web
# one run under node, one after the other on the same core. Prints both and the ratio per case.
# usage: scripts/web-bench.sh   (SCRAPLINE_BENCH_CORE picks the core, default 0)
set -euo pipefail
cd "$(dirname "$0")/.."
core="${SCRAPLINE_BENCH_CORE:-0}"
bash scripts/install-deps.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release -j "${SCRAPLINE_JOBS:-$(nproc)}" --target bench_game_held_battle >&2
bash scripts/web.sh --build-only --bench >&2
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
filter=--benchmark_filter=BM_HeldBattleFrame
taskset -c "$core" build/release/bench/game/battle/bench_game_held_battle "$filter" \
  --benchmark_format=csv >"$out/desktop.csv" 2>/dev/null
# node first runs wasm from its quick baseline compiler and swaps in optimised code later, as a
# browser does within the first seconds of play: --no-liftoff measures the optimised code from
# the first frame, the code a game that plays for minutes runs.
taskset -c "$core" node --no-experimental-fetch --no-liftoff \
  build/web-cmake/bench/game/battle/bench_game_held_battle.js "$filter" --benchmark_format=csv \
  >"$out/web.csv" 2>/dev/null
# csv: name,iterations,real_time,cpu_time,time_unit,...
echo "case,desktop_us,web_us,web/desktop"
join -t, <(grep '^"BM_' "$out/desktop.csv" | cut -d, -f1,4 | sort) \
  <(grep '^"BM_' "$out/web.csv" | cut -d, -f1,4 | sort) |
  awk -F, '{ printf "%s,%.1f,%.1f,%.2f\n", $1, $2, $3, $3 / $2 }'
