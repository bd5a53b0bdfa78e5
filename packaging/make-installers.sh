#!/usr/bin/env bash
# Makes the installers from the built binaries that binaries.txt lists: the Windows setup
# program and the Debian package, with the user's guide made from the README.
# Usage (from the top of the tree): make-installers.sh VERSION OUT_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/binaries.sh
version=$1
out=$2
bank=resources/factory/BLM-Gatewright-default.fxb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash packaging/make-guide.sh README.md "$work/guide.html"

setup_args=()
for dll in $(binaries win64); do setup_args+=(--dll64 "$dll"); done
for dll in $(binaries win32); do setup_args+=(--dll32 "$dll"); done
bash packaging/windows/make-setup.sh --version "$version" --bank "$bank" --guide "$work/guide.html" \
  --out "$out/Gatewright-$version-windows-setup.exe" "${setup_args[@]}"

deb_args=()
for so in $(binaries linux); do deb_args+=(--plugin "$so"); done
bash packaging/debian/make-deb.sh --version "$version" --bank "$bank" --guide "$work/guide.html" \
  --renderer build/native/gatewright-render --out "$out/gatewright_${version}_amd64.deb" "${deb_args[@]}"
