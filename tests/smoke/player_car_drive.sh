#!/usr/bin/env bash
# The player's car in the game mode (entered through the developer start, as
# the loading screen would): the taxi stands in view at the mission's safe
# house, holding the accelerator for two seconds drives it away with the
# camera following, steering turns it and a handbrake turn leaves skid marks.
set -euo pipefail
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"


export VORLANX_DEV_START_GAME=1
USERDIR="$SMOKE_TMP/xdg"
start_and_accept "$USERDIR" player_car
wait_log "setApplicationMode(GAME)" 60
LOG="$USERDIR/Vorlanx/Ogre.log"
xdotool mousemove --window "$GAME_WINDOW" 500 380
sleep 2

screenshot player_car_start
START="$VX_SCREENSHOT_DIR/player_car_start.png"
taxi=$(count_pixels "$START" 1024x768+0+0 yellow)
[ "$taxi" -ge 150 ] || fail "no taxi in view ($taxi yellow pixels)"

# Two more looks with no key held, once the mission's first tip has gone,
# measure what changes by itself (the camera settling, the safe house's
# marker, effects) against which driving must stand out.
sleep 2
screenshot player_car_settled
SETTLED="$VX_SCREENSHOT_DIR/player_car_settled.png"
sleep 1
screenshot player_car_still
STILL="$VX_SCREENSHOT_DIR/player_car_still.png"
idle=$(compare -metric AE -fuzz 10% "$SETTLED" "$STILL" null: 2>&1 || true)

hold 2 w
sleep 0.3
screenshot player_car_driven
DRIVEN="$VX_SCREENSHOT_DIR/player_car_driven.png"
taxi=$(count_pixels "$DRIVEN" 1024x768+0+0 yellow)
[ "$taxi" -ge 150 ] || fail "the camera lost the taxi ($taxi yellow pixels)"
moved=$(compare -metric AE -fuzz 10% "$STILL" "$DRIVEN" null: 2>&1 || true)
# Driving away moves the street under the following camera.
need=$(( ${idle%%.*} * 4 )); [ "$need" -ge 40000 ] || need=40000
[ "${moved%%.*}" -ge "$need" ] || fail "the view did not move with the car ($moved pixels changed, $idle standing)"
echo "standing: $idle pixels changed; driving: $moved"

hold 1.5 w d
hold 1 w space a
sleep 0.5
screenshot player_car_skid
SKID="$VX_SCREENSHOT_DIR/player_car_skid.png"
taxi=$(count_pixels "$SKID" 1024x768+0+0 yellow)
[ "$taxi" -ge 150 ] || fail "the camera lost the taxi after the turn ($taxi yellow pixels)"
turned=$(compare -metric AE -fuzz 10% "$DRIVEN" "$SKID" null: 2>&1 || true)
[ "${turned%%.*}" -ge 50000 ] || fail "the car did not turn ($turned pixels changed)"

wm_delete "$GAME_WINDOW"
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
if grep -E '^[0-9:]+ (Error|OGRE EXCEPTION)' "$LOG"; then fail "errors in Ogre.log"; fi
grep -q "player's car cannot be spawned" "$LOG" && fail "no car spawned"
# The mission file places the one car at its safe house.
spawns=$(grep -c "Player car at the safe house" "$LOG" || true)
[ "$spawns" -eq 1 ] || fail "the car was placed $spawns times at the safe house"
echo "PASS"
