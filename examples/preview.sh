#!/bin/sh
# Translates a cover description into PostScript and, where Ghostscript is
# present, renders a PDF and a PNG preview of its first page beside it.
#   examples/preview.sh DESCRIPTION [OUTPUT-BASENAME]
# The translator is taken from $INLAYER, else build/inlayer, else the PATH.
set -eu
desc=$1
base=${2:-$(basename "${desc%.*}")}
inlayer=${INLAYER:-}
if [ -z "$inlayer" ]; then
  if [ -x build/inlayer ]; then inlayer=build/inlayer; else inlayer=inlayer; fi
fi

"$inlayer" -o "$base.ps" "$desc"
echo "wrote $base.ps"
if command -v gs >/dev/null 2>&1; then
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$base.pdf" "$base.ps"
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dFirstPage=1 -dLastPage=1 \
     -sOutputFile="$base.png" "$base.ps"
  echo "wrote $base.pdf and $base.png"
else
  echo "Ghostscript (gs) not found: no PDF or PNG preview"
fi
