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
# The processes that open a render system: OGRE's image codec frees with
# delete[] what stb_image's allocator made with malloc (a library fault;
# clang 14 cannot suppress an alloc-dealloc-mismatch by function, so that
# one check is off for these processes only). The GL driver and OGRE's
# plug-ins are unloaded before the leak check runs, which hides whose
# memory is still held: loaded up front they stay, and their memory is
# seen as reachable again.
OGRE_PLUGINS=/usr/lib/x86_64-linux-gnu/OGRE
render_env=(env "ASAN_OPTIONS=$ASAN_OPTIONS:alloc_dealloc_mismatch=0"
  "LD_PRELOAD=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so $OGRE_PLUGINS/RenderSystem_GL.so $OGRE_PLUGINS/Codec_STBI.so $OGRE_PLUGINS/Plugin_ParticleFX.so")
"${render_env[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" -L render ${CTEST_EXTRA:-}
"${render_env[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -R '^smoke\.start_menu_close$'
