#!/usr/bin/env bash
# Builds the Debian package build-pkg/dovra_<version>_<arch>.deb (a release
# build installed under /usr) and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
missing=()
for p in dpkg-dev lintian desktop-file-utils file libgtk-3-bin; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
if [ ! -f build-pkg/build.ninja ]; then
  cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DDOVRA_BUILD_TESTS=OFF
fi
cmake --build build-pkg -j2 --target dovra dovra-setup
rm -f build-pkg/dovra_*.deb
(cd build-pkg && cpack -G DEB >/dev/null)
deb=$(ls build-pkg/dovra_*.deb)
echo "package: $deb"
# lintian's findings are printed; see the README for the ones that stay.
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" || true
