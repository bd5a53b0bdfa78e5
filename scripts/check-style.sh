#!/usr/bin/env bash
# Checks that the project's C++ sources follow .clang-format, changing nothing; lists every
# place that differs and exits 1 if there is one. Generated sources are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

# Written by generators, not by hand.
generated=(resources/fonts/KitFontAtlases.inc tools/render/Font.cpp)

files=()
while IFS= read -r -d '' file; do
  skip=0
  for g in "${generated[@]}"; do [ "$file" = "$g" ] && skip=1; done
  [ "$skip" -eq 0 ] && files+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')

if clang-format --dry-run --Werror "${files[@]}"; then
  echo "style: ${#files[@]} files follow .clang-format"
else
  echo "style: files above differ from .clang-format (clang-format -i FILE puts them right)"
  exit 1
fi
