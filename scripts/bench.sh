#!/usr/bin/env bash
# Builds and runs every benchmark; figures go to stdout (copy them into the README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
for b in "$BUILD_DIR"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  (cd "$BUILD_DIR" && "$b" --benchmark_min_time=0.2 "$@")
done
