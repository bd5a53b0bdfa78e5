#!/usr/bin/env bash
# Builds the plug-ins and packs the release: a Windows zip (32-bit/ and 64-bit/ folders, each
# with its DLL and the bank) and a Linux tarball in build/release/, and the installers made
# from the same files: the Windows setup program and the Debian package. The packages are
# then checked by scripts/check-release.sh, the installers by packaging/check-installers.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

version=$(sed -nE 's/^project\(Gatewright VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
jobs=$(nproc)
# The release has build folders of its own, without the tests: the test command's
# build/native, build/win32 and build/win64 keep their tests.
native=build/release-native
cmake -S . -B "$native" -G Ninja -DGATEWRIGHT_TESTS=OFF >/dev/null
# The editions (core/Editions.cmake): each one's VST 2 plug-in, by CMake target and file
# stem (the same), and its DLL name.
linux_plugins=()
windows_plugins=()
while read -r _ stem windows_name _; do
  linux_plugins+=("$stem")
  windows_plugins+=("$stem $windows_name")
done < <(bash scripts/editions.sh)
cmake --build "$native" -j "$jobs" --target "${linux_plugins[@]}" gatewright-render \
  gatewright-info gatewright_dsp gatewright_ui lv2_turtle gatewright-clap \
  gatewright-vst3 gatewright-vst3-moduleinfo
# Each Windows architecture: its build folder, its toolchain and its folder in the zip; every
# architecture folder holds the plug-ins of windows_plugins (CMake target, then DLL name).
windows_builds=("release-win32 mingw-i686 32-bit" "release-win64 mingw-x86_64 64-bit")
plugin_targets=()
for plugin in "${windows_plugins[@]}"; do plugin_targets+=("${plugin%% *}"); done
for entry in "${windows_builds[@]}"; do
  read -r build toolchain _ <<<"$entry"
  cmake -S . -B "build/$build" -G Ninja -DGATEWRIGHT_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake" >/dev/null
  cmake --build "build/$build" -j "$jobs" --target "${plugin_targets[@]}" gatewright-info
done
# The CLAP file holds both editions, for 64-bit hosts only.
cmake --build build/release-win64 -j "$jobs" --target gatewright-clap gatewright-vst3

bank=resources/factory/BLM-Gatewright-default.fxb
out=build/release
rm -rf "$out"
mkdir -p "$out/win/Gatewright" "$out/linux/Gatewright"

for entry in "${windows_builds[@]}"; do
  read -r build _ folder <<<"$entry"
  mkdir -p "$out/win/Gatewright/$folder"
  for plugin in "${windows_plugins[@]}"; do
    cp "build/$build/${plugin##* }.dll" "$out/win/Gatewright/$folder/"
  done
  cp "$bank" "$out/win/Gatewright/$folder/"
done
mkdir -p "$out/win/Gatewright/CLAP"
cp build/release-win64/Gatewright.clap "$out/win/Gatewright/CLAP/"
vst3win=build/release-win64/bundle/Gatewright.vst3
rm -rf "$vst3win"
mkdir -p "$vst3win/Contents/x86_64-win" "$vst3win/Contents/Resources"
cp build/release-win64/Gatewright.vst3/Contents/x86_64-win/Gatewright.vst3 "$vst3win/Contents/x86_64-win/"
cp "$native/Gatewright.vst3/Contents/Resources/moduleinfo.json" "$vst3win/Contents/Resources/"
cp -R "$vst3win" "$out/win/Gatewright/"
cp resources/release/Gatewright.reg "$out/win/Gatewright/"
# Windows line ends, for Notepad.
sed 's/\r*$/\r/' resources/release/INSTALL-windows.txt >"$out/win/Gatewright/INSTALL.txt"
(cd "$out/win" && zip -q -X -r "../Gatewright-$version-windows.zip" Gatewright)

for plugin in "${linux_plugins[@]}"; do cp "$native/$plugin.so" "$out/linux/Gatewright/"; done
cp -R "$native/gatewright.lv2" "$out/linux/Gatewright/"
cp "$native/Gatewright.clap" "$out/linux/Gatewright/"
cp -R "$native/Gatewright.vst3" "$out/linux/Gatewright/"
cp "$native/gatewright-render" "$bank" packaging/linux/install.sh packaging/linux/uninstall.sh \
  "$out/linux/Gatewright/"
cp resources/release/INSTALL-linux.txt "$out/linux/Gatewright/INSTALL.txt"
bash packaging/make-guide.sh README.md "$out/linux/Gatewright/gatewright-guide.html"
tar -C "$out/linux" --owner=0 --group=0 --sort=name -czf "$out/Gatewright-$version-linux-x86_64.tar.gz" Gatewright

rm -rf "$out/win" "$out/linux"

# The installers: each built plug-in as KIND:FILE (see packaging/make-installers.sh).
installed_plugins=()
for entry in "${windows_builds[@]}"; do
  read -r build _ <<<"$entry"
  for plugin in "${windows_plugins[@]}"; do
    installed_plugins+=("${build#release-}:build/$build/${plugin##* }.dll")
  done
done
for plugin in "${linux_plugins[@]}"; do installed_plugins+=("linux:$native/$plugin.so"); done
installed_plugins+=("lv2:$native/gatewright.lv2")
installed_plugins+=("clap-win64:build/release-win64/Gatewright.clap" "clap-linux:$native/Gatewright.clap")
installed_plugins+=("vst3:$native/Gatewright.vst3" "vst3win64:$vst3win")
bash packaging/make-installers.sh "$version" "$out" "renderer:$native/gatewright-render" \
  "${installed_plugins[@]}"

echo "release packages:"
ls -1 "$out"/*.zip "$out"/*.tar.gz "$out"/*.exe "$out"/*.deb
# Both checks run; the last line sums them.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
{
  bash scripts/check-release.sh "$out/Gatewright-$version-windows.zip" \
    "$out/Gatewright-$version-linux-x86_64.tar.gz" || true
  bash packaging/check-installers.sh "$version" "$out" "${installed_plugins[@]}" || true
} 2>&1 | tee "$log"
awk '/^[0-9]+ passed, [0-9]+ failed$/ { p += $1; f += $3; n++ }
  END { if (n < 2) f++; print p " passed, " f " failed"; exit (f > 0) }' "$log"
