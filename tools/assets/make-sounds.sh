#!/usr/bin/env bash
# Remakes the game's short sound effects (content/sounds/*.wav) with sox, and one bank file per
# sound (content/sounds/banks/<name>.json). Needs Debian's sox; the results are committed.
set -euo pipefail
cd "$(dirname "$0")/../../content/sounds"
make() { local name="$1"; shift; sox -n -r 22050 -c 1 -b 16 "$name.wav" "$@"; }
make se_button          synth 0.08 sine 880 fade 0 0.08 0.05 gain -6
make se_cracker         synth 0.35 pinknoise fade 0.005 0.35 0.3 gain -8
make se_draw            synth 0.12 sine 500-900 fade 0 0.12 0.08 gain -10
make se_goal            synth 0.4 sine 660 sine 990 fade 0 0.4 0.3 gain -9
make se_hit             synth 0.06 square 220 fade 0 0.06 0.05 gain -12
make se_push            synth 0.1 sine 300-200 fade 0 0.1 0.08 gain -8
make se_result_clear    synth 0.15 sine 523 : synth 0.15 sine 659 : synth 0.3 sine 784 fade 0 0.3 0.2 gain -8
make se_result_lose     synth 0.5 sine 400-200 fade 0 0.5 0.4 gain -9
make se_tap_button      synth 0.05 sine 1200 fade 0 0.05 0.04 gain -8
make se_tap_revert_button synth 0.06 sine 900-600 fade 0 0.06 0.05 gain -8
make se_gacha           synth 0.09 sine 1046 fade 0 0.09 0.06 gain -9
make se_get             synth 0.12 sine 784 : synth 0.25 sine 1175 fade 0 0.25 0.2 gain -8
make se_po              synth 0.07 sine 600-1000 fade 0 0.07 0.05 gain -9
make se_charin          synth 0.06 sine 1568 : synth 0.12 sine 2093 fade 0 0.12 0.1 gain -10
make se_bishi           synth 0.12 sawtooth 150 fade 0 0.12 0.1 gain -12
mkdir -p banks
for file in se_*.wav; do
  name="${file%.wav}"
  printf '{"m_AudioClip": "sounds/%s", "m_Volume": 1, "m_Pitch": 1}\n' "$file" > "banks/$name.json"
done
