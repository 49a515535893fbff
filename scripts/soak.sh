#!/usr/bin/env bash
# The long soak: 30 minutes of game time (SOAK_SECONDS) of random held
# controls in the busiest mission, headless, faster than real time. CI runs
# the short one inside the ordinary tests (test_soak's default).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
VX_SOAK_SECONDS=${SOAK_SECONDS:-1800} ALSOFT_DRIVERS=null "$BUILD_DIR/tests/test_soak"
