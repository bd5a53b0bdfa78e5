#!/usr/bin/env bash
# Builds fontgen and writes the control kit's glyph atlases (resources/fonts/KitFontAtlases.inc)
# from the Debian font packages fonts-liberation and fonts-dejavu-core. Run it after changing
# the tool or the fonts, and commit the result; a test checks that the two agree.
#   bash tools/fontgen/generate.sh [PREVIEW.pgm]
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=$(mktemp)
trap 'rm -f "$tool"' EXIT
c++ -std=c++17 -O2 -Wall -Wextra $(pkg-config --cflags freetype2) tools/fontgen/fontgen.cpp \
  -o "$tool" $(pkg-config --libs freetype2)
"$tool" resources/fonts/KitFontAtlases.inc \
  /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
  /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$@"
