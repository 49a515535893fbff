#!/usr/bin/env bash
# Every test: packages, build, content, install, then ctest (headless tests
# and the smoke tests that run the installed game under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" ${CTEST_EXTRA:-}
