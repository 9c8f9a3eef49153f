#!/usr/bin/env bash
# Sets up everything the tests need, builds, starts the local Firebird server
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
scripts/fbserver.sh start
export DOVRA_SERVER_TESTS=1
export DOVRA_FBSERVER="$PWD/scripts/fbserver.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 300
