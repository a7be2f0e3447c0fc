#!/usr/bin/env bash
# Resident memory of the windowed game on the software renderer after 10 seconds, under a
# virtual X server (needs xvfb-run). usage: tools/measure-memory.sh [path/to/keldra]
set -euo pipefail
keldra="${1:-build/app/keldra}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 720x1280x24" \
  "$keldra" --renderer software --frames 1200 --data-dir "$data" >/dev/null 2>&1 &
sleep 10
pid=$(pgrep -n -x keldra)
grep -E 'VmRSS' "/proc/$pid/status"
kill "$pid" 2>/dev/null || true
wait || true
