#!/usr/bin/env bash
# Opening photos to ready session sources (decode, reduce, upload, first render with
# histogram) beside `vipsthumbnail --size 2200` on the same files, in one run.
#   bench/open_vs_vips.sh          (after the build; needs libvips-tools and hyperfine)
# Brelo's figure is in-process (the editor is already running); vipsthumbnail's is a whole
# process, start-up included. Not part of the tests.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MEDIA=$ROOT/../shared/media
BUILD=$ROOT/${BUILD:-build}
for tool in hyperfine vipsthumbnail; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install libvips-tools hyperfine)" >&2; exit 2; }
done

"$BUILD/bench/open_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E "median" | sed 's/^/brelo  /'
for file in landscape-24mp-city-night.jpg radio-tower-forest-8mp.cr2; do
  if vipsthumbnail --size 2200 "$MEDIA/$file" -o /tmp/brelo-vips.jpg 2>/dev/null; then
    hyperfine --runs 5 --warmup 1 --style none --export-json /tmp/brelo-vips.json \
      "vipsthumbnail --size 2200 $MEDIA/$file -o /tmp/brelo-vips.jpg" >/dev/null
    python3 -c "import json; r=json.load(open('/tmp/brelo-vips.json'))['results'][0]; print(f'vips   {\"$file\"}: median {r[\"median\"]*1000:.0f} ms')"
  else
    echo "vips   $file: vipsthumbnail cannot read it"
  fi
done
