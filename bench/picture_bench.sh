#!/usr/bin/env bash
# Translating a description that holds a 12-megapixel picture, against
# reading the picture file alone.
#
#   bench/picture_bench.sh [WIDTH HEIGHT]      (default 4000 3000)
#
# Draws a picture of WIDTH x HEIGHT pixels (gradients and noise, so that it
# compresses as a photo does) with ImageMagick, writes it as a JPEG and as a
# PNG, and times, best of five after one warm-up run each:
#   cat FILE > /dev/null          reading the file (the baseline of both)
#   png_decode FILE               libpng decoding the PNG alone (the PNG's
#                                 second baseline; compiled here with c++)
#   inlayer -o OUT DESC           translating "full picture FILE"
# Prints the times, the ratios, and the peak memory (maximum resident set)
# of each translation; then the JPEG's peak memory for a picture a quarter
# the size, which should be the same: the JPEG goes through in blocks.
# The translator is $INLAYER, else build/inlayer.
set -euo pipefail
cd "$(dirname "$0")/.."
width=${1:-4000}
height=${2:-3000}
inlayer=${INLAYER:-build/inlayer}
[ -x "$inlayer" ] || { echo "no $inlayer: build first" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/picture-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

c++ -O2 -o "$tmp/png_decode" bench/png_decode.cpp -lpng
convert -size "${width}x${height}" gradient:red-blue \
  \( -size "${width}x${height}" plasma:fractal -seed 7 \) -compose overlay -composite \
  -attenuate 0.3 +noise gaussian "$tmp/picture.ppm"
convert "$tmp/picture.ppm" -quality 90 "$tmp/picture.jpg"
convert "$tmp/picture.ppm" "$tmp/picture.png"
convert "$tmp/picture.ppm" -resize 50% -quality 90 "$tmp/quarter.jpg"
rm "$tmp/picture.ppm"
for kind in jpg png; do
  printf 'full title Bench\nfull picture picture.%s\n' "$kind" > "$tmp/$kind.cov"
done
printf 'full title Bench\nfull picture quarter.jpg\n' > "$tmp/quarter.cov"

# The best of five wall-clock times of a command, in seconds.
best() {
  "$@" >/dev/null
  local best=
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(echo "$end - $start" | bc -l | awk -v b="$best" '{ print (b == "" || $1 < b) ? $1 : b }')
  done
  echo "$best"
}
# Peak resident memory of a command, in kB.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

for kind in jpg png; do
  file=$tmp/picture.$kind
  echo "$kind: $(du -k "$file" | cut -f1) kB, ${width} x ${height} pixels"
  t_cat=$(best cat "$file")
  t_inlayer=$(best "$inlayer" -o "$tmp/out.ps" "$tmp/$kind.cov")
  printf '  cat        %8.3f s\n  inlayer    %8.3f s   %6.1f x cat\n' "$t_cat" "$t_inlayer" \
    "$(echo "$t_inlayer / $t_cat" | bc -l)"
  if [ "$kind" = png ]; then
    t_png=$(best "$tmp/png_decode" "$file")
    printf '  png_decode %8.3f s   inlayer %.2f x png_decode\n' "$t_png" \
      "$(echo "$t_inlayer / $t_png" | bc -l)"
  fi
  echo "  inlayer peak memory $(peak "$inlayer" -o "$tmp/out.ps" "$tmp/$kind.cov") kB"
done
echo "jpg a quarter the size: inlayer peak memory $(peak "$inlayer" -o "$tmp/out.ps" "$tmp/quarter.cov") kB"
