#!/usr/bin/env bash
# Makes the installers from the built plug-ins: the Windows setup program and the Debian
# package, with the user's guide made from the README.
# Usage (from the top of the tree): make-installers.sh VERSION OUT_FOLDER renderer:FILE
# KIND:FILE... where renderer names the built gatewright-render the package installs, and
# KIND says where the built FILE goes: win64 (the setup's 64-bit folder), win32 (its
# 32-bit folder), linux (the package's /usr/lib/vst/gatewright) or lv2 (a bundle for the
# package's /usr/lib/lv2), clap-win64 (the setup's %COMMONPROGRAMFILES%\CLAP), clap-linux
# (the package's /usr/lib/clap), vst3 (the Linux VST 3 bundle for the package's
# /usr/lib/vst3) or vst3win64 (the 64-bit Windows VST 3 bundle for the setup's
# %COMMONPROGRAMFILES%\VST3).
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/plugin-list.sh
version=$1
out=$2
renderer=${3#renderer:}
if [ "$renderer" = "${3:-}" ]; then
  echo "no renderer:FILE given" >&2
  exit 1
fi
shift 3
read_plugin_list "$@"
bank=resources/factory/BLM-Gatewright-default.fxb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash packaging/make-guide.sh README.md "$work/guide.html"

setup_args=()
for dll in "${win64_plugins[@]}"; do setup_args+=(--dll64 "$dll"); done
for dll in "${win32_plugins[@]}"; do setup_args+=(--dll32 "$dll"); done
for clap in "${clap_win64[@]}"; do setup_args+=(--clap "$clap"); done
for bundle in "${vst3win_bundles[@]}"; do setup_args+=(--vst3 "$bundle"); done
bash packaging/windows/make-setup.sh --version "$version" --bank "$bank" \
  --guide "$work/guide.html" --out "$out/Gatewright-$version-windows-setup.exe" "${setup_args[@]}"

deb_args=()
for so in "${linux_plugins[@]}"; do deb_args+=(--plugin "$so"); done
for bundle in "${lv2_bundles[@]}"; do deb_args+=(--lv2 "$bundle"); done
for clap in "${clap_linux[@]}"; do deb_args+=(--clap "$clap"); done
for bundle in "${vst3_bundles[@]}"; do deb_args+=(--vst3 "$bundle"); done
bash packaging/debian/make-deb.sh --version "$version" --bank "$bank" --guide "$work/guide.html" \
  --renderer "$renderer" --out "$out/gatewright_${version}_amd64.deb" \
  "${deb_args[@]}"
