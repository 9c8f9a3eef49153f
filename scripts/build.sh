#!/usr/bin/env bash
# Configures and builds into build/ (incremental on later runs). Arguments
# name the targets to build (default: everything, the tests included).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if (($#)); then
  cmake --build build -j2 --target "$@"
else
  cmake --build build -j2
fi
