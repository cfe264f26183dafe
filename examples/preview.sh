#!/bin/sh
# Turns a cover description (NAME.cov) into PostScript with inlayer, or puts
# the cover prologue in front of a hand-written PostScript program (NAME.ps)
# with inlaycat, and, where Ghostscript is present, renders a PDF and a PNG
# preview of the first page beside it.
#   examples/preview.sh [INLAYER-OPTIONS] INPUT [OUTPUT-BASENAME]
# for example
#   examples/preview.sh examples/mixtape.cov             (mixtape.ps, .pdf, .png)
#   examples/preview.sh -d examples/dat-sessions.cov     (DAT covers)
#   examples/preview.sh examples/handwritten.ps night    (night.ps, .pdf, .png)
# The programs are taken from $INLAYER and $INLAYCAT, else build/, else the
# PATH.
set -eu

opts=""
while [ $# -gt 0 ]; do
  case $1 in
    -*) opts="$opts $1"; shift ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [INLAYER-OPTIONS] INPUT [OUTPUT-BASENAME]" >&2
  exit 2
fi
input=$1
name=$(basename "$input")
base=${2:-${name%.*}}

program() {  # program NAME OVERRIDE: the path of a built program
  if [ -n "$2" ]; then echo "$2"
  elif [ -x "build/$1" ]; then echo "build/$1"
  else echo "$1"
  fi
}

case $input in
  *.ps)
    if [ -e "$base.ps" ] && [ "$input" -ef "$base.ps" ]; then
      echo "$0: $base.ps would overwrite the input; name another output" >&2
      exit 2
    fi
    "$(program inlaycat "${INLAYCAT:-}")" -o "$base.ps" "$input"
    ;;
  *)
    # shellcheck disable=SC2086  # the options are separate words
    "$(program inlayer "${INLAYER:-}")" $opts -o "$base.ps" "$input"
    ;;
esac
echo "wrote $base.ps"

if command -v gs >/dev/null 2>&1; then
  # The covers' text runs sideways: keep the page upright, not landscape.
  # Prepress settings embed every font, the base fonts too, so that any
  # viewer shows the text (Greek and Cyrillic included) as printed.
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dPDFSETTINGS=/prepress \
     -dAutoRotatePages=/None -sOutputFile="$base.pdf" "$base.ps"
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r96 -dTextAlphaBits=4 -dGraphicsAlphaBits=4 \
     -dFirstPage=1 -dLastPage=1 -sOutputFile="$base.png" "$base.ps"
  echo "wrote $base.pdf and $base.png"
else
  echo "Ghostscript (gs) not found: no PDF or PNG preview"
fi
