#!/usr/bin/env bash
# Builds the Debian package with dpkg-deb from the files beside this script: the plug-ins
# and their factory bank in /usr/lib/vst/gatewright, gatewright-render in /usr/bin with its
# man page, the user's guide and the copyright file in /usr/share/doc/gatewright. Depends is
# computed from the binaries by dpkg-shlibdeps.
# The LV2 bundles given go into /usr/lib/lv2, where LV2 hosts look; the CLAP file into
# /usr/lib/clap, the VST 3 bundle into /usr/lib/vst3.
# Usage: make-deb.sh --version V --bank FXB --guide HTML --renderer EXE --out PACKAGE.deb
#          --plugin SO [--plugin SO]... [--lv2 BUNDLE]... [--clap FILE] [--vst3 BUNDLE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version="" bank="" guide="" renderer="" out=""
plugins=() bundles=() claps=() vst3=()
while [ $# -gt 0 ]; do
  case "$1" in
    --version) version=$2 ;;
    --bank) bank=$2 ;;
    --guide) guide=$2 ;;
    --renderer) renderer=$2 ;;
    --out) out=$2 ;;
    --plugin) plugins+=("$2") ;;
    --lv2) bundles+=("$2") ;;
    --clap) claps+=("$2") ;;
    --vst3) vst3+=("$2") ;;
    *) echo "make-deb: unknown argument $1" >&2; exit 1 ;;
  esac
  shift 2
done
for required in version bank guide renderer out; do
  [ -n "${!required}" ] || { echo "make-deb: --$required is missing" >&2; exit 1; }
done
[ ${#plugins[@]} -gt 0 ] || { echo "make-deb: no plug-in given" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
lib=$root/usr/lib/vst/gatewright
doc=$root/usr/share/doc/gatewright
install -d -m 755 "$lib" "$root/usr/bin" "$doc" "$root/usr/share/man/man1" "$root/DEBIAN"

# Stripped as Debian strips binaries; the entry points are dynamic symbols and stay.
for plugin in "${plugins[@]}"; do
  install -m 644 "$plugin" "$lib/"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note \
    "$lib/$(basename "$plugin")"
done
install -m 644 "$bank" "$lib/"
binaries=()
for plugin in "${plugins[@]}"; do binaries+=("${lib#"$work/"}/$(basename "$plugin")"); done
for bundle in "${bundles[@]}"; do
  target=$root/usr/lib/lv2/$(basename "$bundle")
  install -d -m 755 "$target"
  install -m 644 "$bundle"/*.ttl "$target/"
  for so in "$bundle"/*.so; do
    install -m 644 "$so" "$target/"
    strip --strip-unneeded --remove-section=.comment --remove-section=.note \
      "$target/$(basename "$so")"
    binaries+=("${target#"$work/"}/$(basename "$so")")
  done
done
for clap in "${claps[@]}"; do
  install -d -m 755 "$root/usr/lib/clap"
  install -m 644 "$clap" "$root/usr/lib/clap/"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note \
    "$root/usr/lib/clap/$(basename "$clap")"
  binaries+=("root/usr/lib/clap/$(basename "$clap")")
done
for bundle in "${vst3[@]}"; do
  target=$root/usr/lib/vst3/$(basename "$bundle")
  (cd "$bundle" && find . -type d) | while IFS= read -r folder; do
    install -d -m 755 "$target/$folder"
  done
  (cd "$bundle" && find . -type f) | while IFS= read -r file; do
    install -m 644 "$bundle/$file" "$target/$file"
  done
  for so in "$target"/Contents/*-linux/*.so; do
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$so"
    binaries+=("${so#"$work/"}")
  done
done
install -m 755 "$renderer" "$root/usr/bin/gatewright-render"
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/gatewright-render"
gzip -9n <"$here/gatewright-render.1" >"$root/usr/share/man/man1/gatewright-render.1.gz"
install -m 644 "$guide" "$doc/guide.html"
install -m 644 "$here/copyright" "$doc/copyright"
changelog_date=$(date -u -R -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}")
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$changelog_date/" "$here/changelog.in" |
  gzip -9n >"$doc/changelog.gz"
chmod 644 "$root/usr/share/man/man1/gatewright-render.1.gz" "$doc/changelog.gz"

# dpkg-shlibdeps reads the package list from debian/control in its working folder.
mkdir -p "$work/debian"
printf 'Source: gatewright\n\nPackage: gatewright\nArchitecture: amd64\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" "root/usr/bin/gatewright-render" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

installed_size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@DEPENDS@/$depends/" "$here/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$(dirname "$out")"
dpkg-deb --root-owner-group -Zxz --build "$root" "$out" >/dev/null
