#!/usr/bin/env bash
# The benchmark: builds the program and the benchmark, makes the data set once
# (2 000 vehicles, 20 000 clients, 100 000 contracts, 200 000 refuellings,
# 50 000 repairs, 50 000 expenses; build/bench-data, or
# $DOVRA_BENCH_DATA), then times each piece of work against its floor in the
# same run, ROUNDS times each (default 5), and prints the table.
#   scripts/bench.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh >/dev/null
cmake --build build -j2 --target dovra-bench >/dev/null
data=${DOVRA_BENCH_DATA:-$PWD/build/bench-data}
if [ ! -f "$data/data/MYCAR.FDB" ] || [ ! -f "$data/bench-costs" ]; then
  rm -rf "$data"
  QT_QPA_PLATFORM=offscreen build/bench/dovra-bench generate "$data"
fi
QT_QPA_PLATFORM=offscreen build/bench/dovra-bench all "$data" "${1:-5}"
