#!/usr/bin/env bash
# Configure, build, make the content and install into build/install.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
  -DCMAKE_INSTALL_PREFIX="$PWD/$BUILD_DIR/install" ${CMAKE_EXTRA:-}
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
cmake --install "$BUILD_DIR" >/dev/null
