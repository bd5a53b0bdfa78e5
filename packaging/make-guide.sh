#!/usr/bin/env bash
# Makes the user's guide that the installers put beside the plug-ins: one HTML file made from
# the README's opening and its sections for musicians (its developer part is left out), with
# the pictures inside it, so that the guide is a single file wherever it is copied.
# Usage: make-guide.sh README.md OUT.html
set -euo pipefail
readme=$1
out=$2
folder=$(dirname "$readme")
# The README's sections for musicians, by the start of their headings, in order.
sections=("User's guide" "Installing" "Rendering files")

markdown=$(mktemp)
trap 'rm -f "$markdown"' EXIT
# The opening: everything before the first second-level heading.
sed -n '/^## /q;p' "$readme" >"$markdown"
for section in "${sections[@]}"; do
  if ! grep -q "^## $section" "$readme"; then
    echo "make-guide: the README has no section \"$section\"" >&2
    exit 1
  fi
  awk -v start="## $section" '
    index($0, start) == 1 { inside = 1; print; next }
    inside && /^## / { exit }
    inside { print }' "$readme" >>"$markdown"
done

# The commands as a user has them installed, not as a build folder holds them.
sed -i 's|build/native/gatewright-render|gatewright-render|g' "$markdown"

# Pictures named as docs/NAME.png become data URIs.
body=$(cmark-gfm --extension table "$markdown")
while read -r picture; do
  [ -f "$folder/$picture" ] || { echo "make-guide: missing picture $picture" >&2; exit 1; }
  data="data:image/png;base64,$(base64 -w0 "$folder/$picture")"
  body=${body//src=\"$picture\"/src=\"$data\"}
done < <(grep -oE 'src="docs/[A-Za-z0-9._-]+\.png"' <<<"$body" | sed -E 's/^src="(.*)"$/\1/' |
  sort -u)

{
  cat <<'HEAD'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Gatewright: user's guide</title>
<style>
body { font-family: sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em;
  line-height: 1.45; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; text-align: left; vertical-align: top; }
code, pre { background: #f3f3f3; }
pre { padding: 0.5em; overflow-x: auto; }
img { max-width: 100%; }
</style>
</head>
<body>
HEAD
  printf '%s\n' "$body"
  printf '</body>\n</html>\n'
} >"$out"
