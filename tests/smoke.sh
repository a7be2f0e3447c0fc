#!/usr/bin/env bash
# End-to-end checks of the real program: a headless run that saves a picture, and (where
# xvfb-run exists) the windowed game under a virtual X server, screenshot included.
# usage: smoke.sh headless|window KELDRA IMAGECHECK
set -euo pipefail
mode="$1" keldra="$2" imagecheck="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$mode" in
  headless)
    "$keldra" --headless --frames 120 --data-dir "$work" --screenshot "$work/shot.png"
    "$imagecheck" "$work/shot.png" 16
    ;;
  window)
    if ! command -v xvfb-run >/dev/null 2>&1; then
      echo "xvfb-run is not installed; skipping the window check"
      exit 0
    fi
    SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 720x1280x24" \
      "$keldra" --frames 180 --data-dir "$work" --screenshot "$work/window.png"
    "$imagecheck" "$work/window.png" 16
    ;;
esac
