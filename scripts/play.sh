#!/usr/bin/env bash
# Everything a player needs: packages, build, content, install, then the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR/install/bin"
exec ./vorlanx
