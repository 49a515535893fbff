#!/usr/bin/env bash
# Runs the story label and prints its results as the README's tables: the
# campaign (1 -> 17 -> outro from a new story) and each mission from the
# progress a player reaching it could have, and the label's wall time.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
REPORT="$BUILD_DIR/story"
rm -rf "$REPORT"
start=$(date +%s.%N)
ctest --test-dir "$BUILD_DIR" -L story -j "${JOBS:-6}" --output-on-failure > "$REPORT.log" 2>&1 || true
end=$(date +%s.%N)
# A test that wrote no row (switched off in ctest, or stopped before its
# report) is run directly for it.
run_off() {
  [ -f "$REPORT/$2" ] && return 0
  ALSOFT_DRIVERS=null VX_STORY_REPORT_DIR="$REPORT" XDG_DATA_HOME="$BUILD_DIR/test-xdg/story_off_$1" \
    "$BUILD_DIR/tests/story/test_story" --gtest_filter="Story.$1" >> "$REPORT.log" 2>&1 || true
}
run_off Campaign campaign.md
for n in $(seq -w 1 17); do run_off "Mission$n" "mission_$((10#$n)).md"; done
echo "### The campaign from a new story"
echo
sed '/^Wall time/d' "$REPORT/campaign.md"
echo
echo "### Each mission from its own start"
echo
first=1
for n in $(seq 1 17); do
  f="$REPORT/mission_$n.md"
  if [ "$first" = 1 ]; then head -2 "$f"; first=0; fi
  sed -n '3p' "$f"
done
echo
grep -E "tests passed|tests failed" "$REPORT.log" || true
awk -v s="$start" -v e="$end" -v j="${JOBS:-6}" 'BEGIN { printf "Wall time of the label (ctest -j %s): %.0f s\n", j, e - s }'
