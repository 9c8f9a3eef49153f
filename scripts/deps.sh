#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need (only those missing).
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config
      qt6-base-dev qt6-translations-l10n
      firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
      libxlsxwriter-dev libzip-dev libgtest-dev qt6-charts-dev
      fonts-nanum xvfb xauth poppler-utils xdotool)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
