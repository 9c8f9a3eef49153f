#!/usr/bin/env bash
# Builds the package, checks what it holds and declares, installs it on this
# machine and starts the installed program as a new desktop user would: a
# fresh home, no DOVRA_HOME. It must create ~/dovra and reach its login window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/package.sh
deb=$(ls build-pkg/dovra_*.deb)
fail() { echo "package check: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/dovra ./usr/bin/dovra-setup ./usr/share/applications/dovra.desktop \
            ./usr/share/icons/hicolor/scalable/apps/dovra.svg ./usr/share/icons/hicolor/48x48/apps/dovra.png \
            ./usr/share/icons/hicolor/256x256/apps/dovra.png; do
  grep -q " $path\$" <<<"$contents" || fail "missing $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libfbclient2 libqt6widgets6 libxlsxwriter firebird3.0-utils firebird3.0-server-core fonts-nanum qt6-translations-l10n qt6-qpa-plugins; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
desktop-file-validate resources/dovra.desktop || fail "desktop entry"

SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "./$deb" >/dev/null
command -v dovra >/dev/null || fail "dovra not on the path after installing"

# First start from the menu (its desktop entry, through gtk-launch): under
# Xvfb, answer the first-start message and wait for the login window.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
result=$(env -u DOVRA_HOME -u QT_QPA_PLATFORM HOME="$home" xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  gtk-launch dovra >/dev/null 2>&1
  # Until the login window shows, answer the first-start message whenever it
  # is on screen: a key sent before it is mapped and focused would be lost.
  found=no
  for _ in $(seq 1 180); do
    if xdotool search --onlyvisible --name "사용자 로그인" >/dev/null 2>&1; then found=yes; break; fi
    msg=$(xdotool search --onlyvisible --name "^Dovra$" 2>/dev/null | head -1)
    if [ -n "$msg" ]; then
      xdotool windowfocus --sync "$msg" >/dev/null 2>&1 || true
      xdotool key Return >/dev/null 2>&1 || true
    fi
    sleep 0.5
  done
  pkill -9 -x dovra 2>/dev/null || true
  echo $found')
[ -f "$home/dovra/Norvi.ini" ] || fail "no per-user installation folder"
[ -f "$home/dovra/data/MYCAR.FDB" ] || fail "no database in the per-user folder"
[ "$result" = yes ] || fail "the login window did not appear"
echo "package check: $deb installs, and the installed program starts on a new per-user folder"
