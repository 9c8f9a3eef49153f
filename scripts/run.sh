#!/usr/bin/env bash
# Sets up, builds and runs the program on the embedded database. The
# installation folder is $DOVRA_HOME (default: ~/dovra); it is created with
# its database on the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh dovra dovra-setup
export DOVRA_HOME="${DOVRA_HOME:-$HOME/dovra}"
if [ ! -f "$DOVRA_HOME/Norvi.ini" ]; then
  build/src/dovra-setup "$DOVRA_HOME" ${DOVRA_DEMO:+--demo}
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "화면(DISPLAY)이 없어 가상 화면(Xvfb)에서 실행합니다." >&2
  exec xvfb-run -a -s "-screen 0 1366x768x24" build/src/dovra
fi
exec build/src/dovra
