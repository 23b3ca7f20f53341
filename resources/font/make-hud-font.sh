#!/usr/bin/env bash
# Regenerates hud-font.ttf, the font of the on-screen text: DejaVu Sans Mono Bold cut down to
# printable ASCII and Latin-1 (the titles of programs), typographic quotes and dashes, the
# ellipsis that ends a shortened line, and the marks of the recording states (U+25B6, U+25CF),
# so that the program carries a small font.
# Needs fonts-dejavu-core and python3-fonttools (Debian packages); not needed for the build.
# Run from anywhere: bash resources/font/make-hud-font.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="${1:-/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf}"
out="$here/hud-font.ttf"

if command -v pyftsubset >/dev/null 2>&1; then
  subset=(pyftsubset)
else
  # the Debian library package ships the module without the command
  subset=(/usr/bin/python3 -m fontTools.subset)
fi

"${subset[@]}" "$src" \
  --unicodes="U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201F,U+2026,U+25B6,U+25CF" \
  --output-file="$out" \
  --layout-features='' \
  --no-hinting \
  --desubroutinize \
  --name-IDs='*' \
  --name-languages='*' \
  --notdef-outline \
  --recalc-bounds \
  --drop-tables+=FFTM,GDEF,GPOS,GSUB,kern,DSIG

echo "wrote $out ($(stat -c %s "$out") bytes)"
