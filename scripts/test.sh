#!/usr/bin/env bash
# Sets up everything the tests need, builds, starts the local Firebird server
# and runs every test (after building, installing and starting the package).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
# The Debian package: built, checked, installed and started once.
scripts/package-check.sh
scripts/fbserver.sh start
export DOVRA_SERVER_TESTS=1
export DOVRA_FBSERVER="$PWD/scripts/fbserver.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 300
