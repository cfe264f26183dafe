#!/bin/sh
# Draws the album art of examples/album-art.cov with ImageMagick: a dusk
# sky as a gradient, a low sun and two ridges of hills, all shapes, no
# text, no fonts; 720 x 420 pixels, which print at 180 pixels per inch
# across the 4-inch front of a cassette cover.
#   examples/make-art.sh        (writes examples/album-art.jpg)
set -eu
cd "$(dirname "$0")"
convert -size 720x420 gradient:'#1b2a5a-#f08a4b' \
  -fill '#ffd27a' -draw 'circle 360,300 360,230' \
  -fill '#2a3558' -draw 'polygon 0,420 0,300 140,250 260,310 380,262 520,318 720,268 720,420' \
  -fill '#121c38' -draw 'polygon 0,420 0,352 200,332 400,372 600,342 720,362 720,420' \
  -strip -quality 85 album-art.jpg
