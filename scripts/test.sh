#!/usr/bin/env bash
# Every test: packages, build, content, install, then ctest (headless tests
# and the smoke tests that run the installed game under Xvfb).
#
#   scripts/test.sh              the ordinary build (build/) and every test
#   scripts/test.sh --sanitize   a clang build with ASan and UBSan
#                                (build-asan/, with the fuzz targets): its
#                                headless tests and the start, menu and close
#                                smoke test; any report fails the run
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--sanitize" ]; then
  bash scripts/build.sh
  BUILD_DIR=${BUILD_DIR:-build}
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" ${CTEST_EXTRA:-}
  exit 0
fi

export BUILD_DIR=${BUILD_DIR:-build-asan}
export CC=clang CXX=clang++
export CMAKE_EXTRA="${CMAKE_EXTRA:-} -DVX_SANITIZE=ON -DVX_FUZZ=ON"
SUPPRESSIONS="$PWD/tests/sanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bash scripts/build.sh
jobs=${JOBS:-$(nproc)}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" -LE 'smoke|render' ${CTEST_EXTRA:-}
# OGRE's image codec frees with free() what stb_image's allocator made
# with new[]: ASan's alloc-dealloc-mismatch check cannot be suppressed by
# function in this clang, so it is off for the processes that decode
# images on a render system, the render tests, and only there.
ASAN_OPTIONS="$ASAN_OPTIONS:alloc_dealloc_mismatch=0" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" -L render ${CTEST_EXTRA:-}
ASAN_OPTIONS="$ASAN_OPTIONS:alloc_dealloc_mismatch=0" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -R '^smoke\.start_menu_close$'
