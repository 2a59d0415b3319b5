#!/usr/bin/env bash
# Runs a program that opens a window: on the current display, or on a virtual one.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
