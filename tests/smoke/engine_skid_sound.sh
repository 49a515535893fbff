#!/usr/bin/env bash
# What the player hears in a drive, recorded through OpenAL's wave writer:
# the engine idles, climbs through its gears while the accelerator is held
# (its pitch rises in each gear and falls back at each change), winds down
# when it is let go, and a handbrake turn makes the tyres squeal.
set -euo pipefail
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

export VORLANX_DEV_START_GAME=1
record_sound "$SMOKE_TMP/drive.wav"
start_and_accept "$SMOKE_TMP/xdg" engine_skid_sound
wait_log "setApplicationMode(GAME)" 60
LOG="$XDG_DATA_HOME/Vorlanx/Ogre.log"
xdotool mousemove --window "$GAME_WINDOW" 500 380
sleep 2 # the engine starts and idles
idle=$(recording_mark)
sleep 1
throttle=$(recording_mark)
xdotool keydown w
sleep 7
lift=$(recording_mark)
xdotool keyup w
sleep 2
coast=$(recording_mark)
xdotool keydown w
sleep 1.5
turn=$(recording_mark)
xdotool keydown space d
sleep 1.5
xdotool keyup space d w
sleep 0.5
slid=$(recording_mark)
screenshot engine_skid_sound_turn
wm_delete "$GAME_WINDOW"
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
if grep -E '^[0-9:]+ (Error|OGRE EXCEPTION)' "$LOG"; then fail "errors in Ogre.log"; fi

# Marks in seconds (the writer's 68-byte header, then 44.1 kHz 16-bit
# stereo), and windows of a fifth of a second over a stretch.
at() { echo "${1#b}" | awk -v d="${2:-0}" '{ printf "%.2f", ($1 - 68) / 176400 + d }'; }
windows() {
  awk -v a="$2" -v b="$3" -v n="$1" 'BEGIN { for (t = a; t + 0.2 <= b; t += 0.2) printf "%s:%.2f:%.2f\n", n, t, t + 0.2 }'
}
mapfile -t stretches < <(
  echo "idle:$(at $idle):$(at $throttle)"
  windows gear "$(at $throttle 0.6)" "$(at $lift)"
  echo "lifted:$(at $coast -0.5):$(at $coast)"
  windows turn "$(at $turn)" "$(at $slid)"
)
measure_sound "${stretches[@]}" >"$SMOKE_TMP/levels.txt"
cp "$SMOKE_TMP/levels.txt" "$VX_SCREENSHOT_DIR/engine_skid_sound_levels.txt"
# Columns: name, level, skid band, low-band frequency, engine pitch (Hz).
read -r idle_band idle_pitch < <(awk '$1 == "idle" { print $3, $5 }' "$SMOKE_TMP/levels.txt")
lifted_pitch=$(awk '$1 == "lifted" { print $5 }' "$SMOKE_TMP/levels.txt")
echo "idle: pitch $idle_pitch Hz, skid band $idle_band; let go: pitch $lifted_pitch Hz"

awk -v p="$idle_pitch" 'BEGIN { exit !(p > 20) }' || fail "no engine heard at idle (pitch $idle_pitch)"
awk -v b="$idle_band" 'BEGIN { exit !(b < 0.015) }' || fail "tyre noise while standing (band $idle_band)"
# Under the throttle: single windows that straddle a change (one pitch
# jumping far from both neighbours) are set aside; then count the falls.
read -r top first last falls < <(awk '$1 == "gear" { p[n++] = $5 }
  END {
    for (i = 0; i < n; i++) {
      if (i > 0 && i < n - 1) {
        lo = p[i-1] < p[i+1] ? p[i-1] : p[i+1]; hi = p[i-1] > p[i+1] ? p[i-1] : p[i+1]
        if (p[i] < 0.75 * lo || p[i] > 1.33 * hi) continue
      }
      q[m++] = p[i]
    }
    for (i = 0; i < m; i++) { if (q[i] > top) top = q[i]; if (i > 0 && q[i] < 0.9 * q[i-1]) falls++ }
    print top, q[0], q[m-1], falls + 0
  }' "$SMOKE_TMP/levels.txt")
echo "throttle: pitch from $first to $last Hz, top $top Hz, $falls gear changes"
awk -v t="$top" -v p="$idle_pitch" 'BEGIN { exit !(t > 2.5 * p) }' || fail "the revs did not rise under the throttle"
awk -v a="$first" -v b="$last" 'BEGIN { exit !(b > 1.3 * a) }' || fail "the last gear does not rev above the first"
[ "$falls" -ge 2 ] || fail "the engine did not change gear twice ($falls falls in pitch)"
awk -v l="$lifted_pitch" -v t="$top" 'BEGIN { exit !(l < 0.7 * t) }' || fail "the revs did not fall when the accelerator was let go"

skid=$(awk '$1 == "turn" && $3 > m { m = $3 } END { print m + 0 }' "$SMOKE_TMP/levels.txt")
echo "handbrake turn: skid band up to $skid"
awk -v s="$skid" -v b="$idle_band" 'BEGIN { exit !(s > 5 * b && s > 0.02) }' || fail "no tyre squeal in the handbrake turn"
echo "PASS"
