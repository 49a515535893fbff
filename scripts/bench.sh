#!/usr/bin/env bash
# Builds and runs every benchmark; figures go to stdout (copy them into the README).
# The game frame and the fixed step run the installed game on llvmpipe at
# 1024 x 768 (their own Xvfb when there is no DISPLAY): on a shared machine
# the figures follow its load, so compare runs made back to back.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
for b in "$BUILD_DIR"/bench/bench_*; do
  [ -x "$b" ] || continue
  [ "$(basename "$b")" = bench_gameframe ] && continue
  echo "== $(basename "$b")"
  (cd "$BUILD_DIR" && "$OLDPWD/$b" --benchmark_min_time=0.2 "$@")
done
# The game's own log goes to the terminal too: keep the figures.
figures() { grep -E '^(Shadow Type|Bloom|  frame|Empty window|drive|Fixed step)' || true; }
echo "== bench_gameframe (frames per second of the real game frame)"
for shadow in None Normal Soft; do
  (cd "$BUILD_DIR" && LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_gameframe --shadow="$shadow" 2>/dev/null | figures)
done
echo "== bench_gameframe --fixed-step (the game's fixed step, busy mission)"
(cd "$BUILD_DIR" && LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_gameframe --fixed-step --frames=1800 2>/dev/null | figures)
