#!/usr/bin/env bash
# Brelo's export jobs beside the tools a photographer would otherwise batch with,
# timed in one run, each Brelo figure printed as a ratio to each peer with its goal.
#
#   bench/peers.sh [--install]
#     --install  apt-installs the peers and hyperfine first (what ../shared/peers/run-peers.sh needs)
#   env: BUILD (default build: where brelo-cli is built), RUNS (5), WARMUP (1), OUT (/tmp/brelo-peers),
#        IMG (the 24 MP JPEG), RAW (the CR2), LOOK (warmFilm)
# The peers' commands come from run-peers.sh itself. Times are whole-process wall seconds, the
# median of RUNS after WARMUP (hyperfine). Not part of the tests: it takes minutes and needs the peers.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHARED=$ROOT/../shared
PEERS=$SHARED/peers/run-peers.sh
export IMG=${IMG:-$SHARED/media/landscape-24mp-city-night.jpg}
export RAW=${RAW:-$SHARED/media/radio-tower-forest-8mp.cr2}
export OUT=${OUT:-/tmp/brelo-peers}
RUNS=${RUNS:-5}; WARMUP=${WARMUP:-1}; LOOK=${LOOK:-warmFilm}
CLI=$ROOT/${BUILD:-build}/cli/brelo-cli

if [ "${1:-}" = --install ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    darktable rawtherapee libvips-tools imagemagick libraw-bin hyperfine time
fi
for tool in hyperfine darktable-cli rawtherapee-cli vipsthumbnail dcraw_emu; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run $0 --install" >&2; exit 2; }
done
[ -x "$CLI" ] || { echo "no $CLI: build the brelo-cli target (or set BUILD)" >&2; exit 2; }

O=$OUT/brelo; mkdir -p "$O"
brelo_jobs() {
cat <<J
b_j1_preview|$CLI preview $IMG --look $LOOK --max-side 2200 -o $O/j1.jpg
b_j2_jpeg|$CLI export $IMG --look $LOOK --quality 92 -o $O/j2.jpg
b_j3_tiff16|$CLI export $IMG --look $LOOK --format tiff -o $O/j3.tiff
b_j4_preview|$CLI export $RAW --max-side 2200 --quality 92 -o $O/j4.jpg
b_j4_tiff16|$CLI export $RAW --format tiff -o $O/j4.tiff
J
}
# Each Brelo job against the peers it is judged by, with the goal (largest ratio).
goals() {
cat <<G
J1 preview JPEG 2200 px|b_j1_preview|j1_vipsthumbnail|1.0
J2 full JPEG q92|b_j2_jpeg|j2_rt_edit|0.5
J2 full JPEG q92|b_j2_jpeg|j2_dt_edit|0.3
J3 full 16-bit TIFF|b_j3_tiff16|j3_rt_edit|0.5
J4 raw -> 2200 px JPEG|b_j4_preview|j4_rt_preview|0.5
J4 raw -> 2200 px JPEG|b_j4_preview|j4_dt_preview|0.5
J4 raw -> full 16-bit TIFF|b_j4_tiff16|j4_rt_tiff16|0.5
J4 raw -> full 16-bit TIFF|b_j4_tiff16|j4_dt_tiff16|0.5
J4 raw -> full 16-bit TIFF|b_j4_tiff16|j4_dcraw_emu_tiff16|1.3
G
}

time_job() {  # name command: median seconds into $OUT/times.tsv
  local name=$1 cmd=$2
  echo "timing $name" >&2
  hyperfine --warmup "$WARMUP" --runs "$RUNS" --export-json "$OUT/$name.json" "$cmd" >/dev/null 2>&1 ||
    { echo "FAIL $name: $cmd" >&2; return 1; }
  python3 -c "import json,statistics as s;t=json.load(open('$OUT/$name.json'))['results'][0]['times'];print(f'$name\t{s.median(t):.3f}\t{min(t):.3f}\t{max(t):.3f}')" >>"$OUT/times.tsv"
}

: >"$OUT/times.tsv"
wanted=$(goals | cut -d'|' -f3 | sort -u | paste -sd'|')
while IFS='|' read -r name cmd; do time_job "$name" "$cmd" || true; done < <(brelo_jobs)
while IFS='|' read -r name _ cmd; do
  if [[ "$name" =~ ^($wanted)$ ]]; then time_job "$name" "$cmd" || true; fi
done < <("$PEERS" list)

goals | python3 -c '
import sys
times = {}
for line in open(sys.argv[1]):
    name, med, lo, hi = line.split("\t")
    times[name] = (float(med), float(lo), float(hi))
print(f"| job | Brelo s (min-max) | peer | peer s | ratio | goal | met |")
print("|---|---|---|---|---|---|---|")
for row in sys.stdin:
    job, mine, peer, goal = row.strip().split("|")
    if mine not in times or peer not in times:
        print(f"| {job} | {mine} | {peer} | - | - | <= {goal} | not timed |"); continue
    m, p = times[mine], times[peer]
    ratio = m[0] / p[0]
    met = "yes" if ratio <= float(goal) else "NO"
    print(f"| {job} | {m[0]:.3f} ({m[1]:.3f}-{m[2]:.3f}) | {peer} | {p[0]:.3f} | {ratio:.2f} | <= {goal} | {met} |")
' "$OUT/times.tsv"
