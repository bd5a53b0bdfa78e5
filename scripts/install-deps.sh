#!/usr/bin/env bash
# Installs the Debian packages that the builds and the tests need. Safe to run again:
# it only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64
  libsndfile1-dev libpng-dev libfreetype-dev libx11-dev fonts-liberation fonts-dejavu-core
  xvfb xdotool imagemagick zip unzip clang-format
  nsis dpkg-dev lintian man-db cmark-gfm sox
  lv2-dev liblilv-dev sordi lilv-utils
)

# VST 2 plug-ins from Debian: test subjects of the offline host. Optional: where one cannot be
# installed, the tests that render through it say so and skip.
optional=(lsp-plugins-vst zam-plugins dpf-plugins-vst)
# A real host's plug-in scanner (qtractor_plugin_scan) that the CLAP tests run over our file;
# heavy (Qt), so optional: without it that test says so and skips.
optional+=(qtractor)
# A real LV2 host (Ardour, run headless through its Lua session tool) that the LV2 test loads
# both plug-ins into; heavy, so optional: without it that test says so and skips.
optional+=(ardour)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_optional=()
for p in "${optional[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing_optional+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
for p in "${missing_optional[@]}"; do
  $SUDO apt-get install -y -qq --no-install-recommends "$p" ||
    echo "note: $p could not be installed; the renders through its plug-ins are skipped"
done
