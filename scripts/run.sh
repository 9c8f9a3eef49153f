#!/usr/bin/env bash
# Sets up, builds and runs the program on the embedded database. The
# installation folder is $DOVRA_HOME (default: ~/dovra); it is created with
# its database on the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
export DOVRA_HOME="${DOVRA_HOME:-$HOME/dovra}"
if [ ! -f "$DOVRA_HOME/Norvi.ini" ]; then
  build/src/dovra-setup "$DOVRA_HOME" ${DOVRA_DEMO:+--demo}
fi
exec build/src/dovra
