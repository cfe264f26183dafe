#!/bin/sh
# Draws the album pictures of the two-album playlist in the examples, as
# its albums' cover.jpg beside their (absent) audio, with ImageMagick:
#   examples/first-light/cover.jpg  a sun rising over the sea
#   examples/second-wind/cover.jpg  wind lines across a grey-blue sky
# Both are 600 pixels square: 300 to the inch on a half of a cassette's
# front. Drawn, not photographed, so that they are the project's own.
#   docs/draw-two-albums.sh
set -eu
cd "$(dirname "$0")/.."
if ! command -v convert >/dev/null 2>&1; then
  echo "$0: ImageMagick (convert) is needed" >&2
  exit 1
fi
mkdir -p examples/first-light examples/second-wind

# No date or other metadata: the same script draws the same bytes.
convert -size 600x380 gradient:'#fbe3a0-#f08a4b' \
  \( -size 600x220 gradient:'#2f6f8f-#163a52' \) -append \
  -fill '#fff4c8' -draw 'circle 300,380 300,290' \
  -fill '#2f6f8f' -draw 'rectangle 0,380 599,599' \
  -stroke '#f7c873' -strokewidth 6 \
  -draw 'line 210,420 390,420' -draw 'line 240,455 360,455' -draw 'line 270,490 330,490' \
  -strip -quality 88 examples/first-light/cover.jpg

# A wave across the picture at height $1, one period wide, as short lines
#: a drawn line of many points would be closed as a shape.
wave() {
  awk -v y0="$1" 'BEGIN {
    for (x = 40; x < 560; x += 10) {
      printf "line %d,%d %d,%d ", x, y0 + 28 * sin((x - 40) / 520 * 6.2832),
             x + 10, y0 + 28 * sin((x - 30) / 520 * 6.2832)
    }
  }'
}
convert -size 600x600 gradient:'#c9d6df-#52616b' \
  -stroke '#f0f5f9' -strokewidth 10 \
  -draw "stroke-linecap round $(wave 210)" -draw "$(wave 330)" -draw "$(wave 450)" \
  -fill '#1e2022' -stroke none -draw 'circle 470,110 470,150' \
  -strip -quality 88 examples/second-wind/cover.jpg
echo "examples/first-light/cover.jpg and examples/second-wind/cover.jpg"
