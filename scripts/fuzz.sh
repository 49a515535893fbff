#!/usr/bin/env bash
# Runs every libFuzzer target of tests/fuzz for a bounded time, all at once,
# each seeded from the shipped files (media/ and the content tool's output)
# and its dictionary. Any finding fails the run; its input is kept in
# $BUILD_DIR/fuzz/<target>/ and belongs, once mended, in
# tests/fuzz/regressions/<target>/.
#   FUZZ_SECONDS  time per target (60)     FUZZ_TARGETS  names (all)
#   BUILD_DIR     the sanitizer build with -DVX_FUZZ=ON (build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-asan}
SECONDS_EACH=${FUZZ_SECONDS:-60}
TARGETS=${FUZZ_TARGETS:-"save settings controller mission car weapon zombie rewards scene audio nxs ogg"}
[ -d "$BUILD_DIR" ] || { echo "fuzz: no build folder $BUILD_DIR" >&2; exit 1; }
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
CONTENT="$BUILD_DIR/content"
OUT="$BUILD_DIR/fuzz"

# The seeds of each target: the shipped files it reads, then the kept
# findings (so each run starts where the last mended one left off).
seeds() {
  case "$1" in
    save) echo tests/fuzz/seeds/save ;;
    settings) echo tests/fuzz/seeds/settings ;;
    controller) echo tests/fuzz/seeds/controller ;;
    mission) echo media/Scripts/Missions ;;
    car) echo media/Scripts/Cars ;;
    weapon) echo media/Scripts/Weapons ;;
    zombie) echo media/Scripts/Zombies ;;
    rewards) echo media/Scripts/Missions/mission_rewards.mis media/Scripts/GameRules ;;
    scene) echo media/Meshes/City ;;
    audio) echo media/Scripts/Audio ;;
    nxs) echo "$CONTENT/Meshes/Zombies/Parts" "$CONTENT/Meshes/Cars" ;;
    ogg) echo "$CONTENT/Sounds" ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ALSOFT_DRIVERS=null
pids=()
for t in $TARGETS; do
  bin="$BUILD_DIR/tests/fuzz/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz: no target $bin (configure with -DVX_FUZZ=ON)" >&2; exit 1; }
  corpus="$OUT/$t/corpus"
  rm -rf "$OUT/$t"
  mkdir -p "$corpus" "$OUT/$t/findings"
  for s in $(seeds "$t") "tests/fuzz/regressions/$t"; do
    if [ -d "$s" ]; then find "$s" -type f \( -name '*.mis' -o -name '*.xml' -o -name '*.audio' -o -name '*.scene' \
      -o -name '*.nxs' -o -name '*.ogg' -o -name '*.cfg' -o -name '*.sav' -o -path '*/regressions/*' \) \
      -size -2M -exec cp {} "$corpus/" \; ; elif [ -f "$s" ]; then cp "$s" "$corpus/"; fi
  done
  dict=()
  [ -f "tests/fuzz/dict/$t.dict" ] && dict=(-dict="$PWD/tests/fuzz/dict/$t.dict")
  # Inputs may grow a little past the largest shipped file, no further.
  ( cd "$OUT/$t" && exec "$bin" "${dict[@]}" -max_total_time="$SECONDS_EACH" \
      -timeout=10 -rss_limit_mb=1024 -max_len=262144 -print_final_stats=1 -artifact_prefix=findings/ corpus \
      >"$OUT/$t/log.txt" 2>&1 ) &
  pids+=("$!:$t")
done

failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; t=${entry#*:}
  if wait "$pid"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/$t/log.txt" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: clean, $runs runs"
  else
    failed=1
    echo "fuzz $t: FINDING (input in $OUT/$t/findings/)" >&2
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$OUT/$t/log.txt" | head -20 >&2 || true
  fi
done
[ "$failed" -eq 0 ] && echo "fuzz: every target clean after ${SECONDS_EACH}s"
exit "$failed"
