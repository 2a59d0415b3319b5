#!/usr/bin/env bash
# Fails, listing the findings, when clang-tidy (.clang-tidy) finds anything in engine/, game/
# or app/. Runs one clang-tidy per source file, as many at once as there are cores.
# usage: tests/check_tidy.sh <source dir> <build dir with compile_commands.json>
set -euo pipefail
src="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
tidy="$(command -v clang-tidy || true)"
if [ -z "$tidy" ]; then
  echo "clang-tidy is not installed (scripts/install-deps.sh installs it)"; exit 1
fi
# The biggest files first, so the last ones to finish are short.
mapfile -t files < <(python3 - "$src" "$build/compile_commands.json" <<'PY'
import json, os, re, sys
src, db = sys.argv[1], sys.argv[2]
ours = re.compile(re.escape(src) + r"/(engine|game|app)/")
files = sorted({e["file"] for e in json.load(open(db)) if ours.match(e["file"])})
for f in sorted(files, key=os.path.getsize, reverse=True):
    print(f)
PY
)
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
jobs="$(nproc)"
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 1 "$tidy" -p "$build" --quiet --warnings-as-errors='*' >"$out" 2>&1 || true
# One line per finding (a header's finding shows once, not once per file that includes it).
findings="$(grep -E '^/.*: (warning|error): ' "$out" | sort -u || true)"
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "clang-tidy: $(printf '%s\n' "$findings" | wc -l) findings in ${#files[@]} files"
  echo "(the first shows in context: clang-tidy -p $build <file>)"
  exit 1
fi
if grep -qE 'error:' "$out"; then cat "$out"; exit 1; fi
echo "clang-tidy: ${#files[@]} files, no findings"
