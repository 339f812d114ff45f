#!/usr/bin/env bash
# A baked LUT read by an independent program: ffmpeg's lut3d filter (trilinear) applied
# to a photo must match Brelo's own export of the same edit, when the edit has only
# per-pixel parts (a LUT holds no neighbourhood pass, vignette or grain).
#
#   bench/lut-vs-ffmpeg.sh [--install]      (--install: apt-installs ffmpeg and imagemagick)
#   env: BUILD (build), IMG (a PNG: both sides must start from the very same pixels),
#        LOOK (warmFilm), SIZE (33), OUT (/tmp/brelo-lut-check), MAX_MAE (1), MAX_PAE (6)
# Prints the mean and peak absolute difference in 8-bit levels; fails above the limits.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
IMG=${IMG:-$ROOT/../shared/media/flowers-3mp.png}
LOOK=${LOOK:-warmFilm}; SIZE=${SIZE:-33}; OUT=${OUT:-/tmp/brelo-lut-check}
MAX_MAE=${MAX_MAE:-1}; MAX_PAE=${MAX_PAE:-6}
CLI=$ROOT/${BUILD:-build}/cli/brelo-cli

if [ "${1:-}" = --install ]; then
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ffmpeg imagemagick
fi
for tool in ffmpeg compare; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run $0 --install" >&2; exit 2; }
done
mkdir -p "$OUT"

# The look without its local parts.
"$CLI" looks show "$LOOK" | python3 -c '
import json, sys
state = json.load(sys.stdin)
for key in ("shadows", "highlights", "texture", "clarity", "dehaze", "sharpen", "noiseReduction", "vignette", "grain"):
    if key in state["basic"]: state["basic"][key] = 0
json.dump(state, sys.stdout)' >"$OUT/per-pixel.json"

"$CLI" lut --preset "$OUT/per-pixel.json" --size "$SIZE" -o "$OUT/look.cube" >/dev/null
"$CLI" export "$IMG" --preset "$OUT/per-pixel.json" --format png -o "$OUT/brelo.png" >/dev/null
ffmpeg -y -loglevel error -i "$IMG" -vf "lut3d=file=$OUT/look.cube:interp=trilinear" -pix_fmt rgb24 "$OUT/ffmpeg.png"

levels() {  # metric -> difference in 8-bit levels
  # compare exits 1 whenever the images differ at all; its figure is what counts here.
  { compare -metric "$1" -alpha off "$OUT/brelo.png" "$OUT/ffmpeg.png" null: 2>&1 || true; } |
    sed 's/.*(\(.*\)).*/\1/' | python3 -c 'import sys; print(f"{float(sys.stdin.read()) * 255:.2f}")'
}
mae=$(levels MAE); pae=$(levels PAE)
echo "LUT $SIZE of $LOOK without local effects, on $(basename "$IMG"): mean |diff| $mae, peak $pae (8-bit levels)"
python3 -c "import sys; sys.exit(0 if $mae <= $MAX_MAE and $pae <= $MAX_PAE else 1)" ||
  { echo "FAIL: above mean $MAX_MAE / peak $MAX_PAE" >&2; exit 1; }
