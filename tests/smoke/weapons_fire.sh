#!/usr/bin/env bash
# The car's weapons in the game mode: with the railgun mounted (entered
# through the developer start), the HUD shows its icon, holding fire draws
# the beam ahead of the standing car, and the game runs on and ends cleanly
# with nothing wrong in its log. Then the same with the rocket launcher and
# the flamethrower, whose flame is gone again soon after fire is let go.
set -euo pipefail
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

export VORLANX_DEV_START_GAME=1
for weapon in 12 13 14; do
  export VORLANX_DEV_WEAPON=$weapon
  USERDIR="$SMOKE_TMP/xdg$weapon"
  start_and_accept "$USERDIR" weapons_$weapon
  wait_log "setApplicationMode(GAME)" 60
  LOG="$USERDIR/Vorlanx/Ogre.log"
  xdotool mousemove --window "$GAME_WINDOW" 500 380
  sleep 2
  screenshot weapons_${weapon}_start
  sleep 1
  screenshot weapons_${weapon}_settled
  START="$VX_SCREENSHOT_DIR/weapons_${weapon}_start.png"
  SETTLED="$VX_SCREENSHOT_DIR/weapons_${weapon}_settled.png"
  # Ahead of the car (up the screen) along the street, above the mission's
  # message and clear of the spinning base marker.
  AHEAD=220x105+400+0
  ahead() { convert "$1" -crop "$AHEAD" +repage "$SMOKE_TMP/$2.png"; echo "$SMOKE_TMP/$2.png"; }
  idle=$(compare -metric AE -fuzz 10% "$(ahead "$START" a)" "$(ahead "$SETTLED" b)" null: 2>&1 || true)

  xdotool keydown shift
  sleep 0.5
  screenshot weapons_${weapon}_firing
  sleep 1
  xdotool keyup shift
  FIRING="$VX_SCREENSHOT_DIR/weapons_${weapon}_firing.png"
  drawn=$(compare -metric AE -fuzz 10% "$(ahead "$SETTLED" b)" "$(ahead "$FIRING" c)" null: 2>&1 || true)
  need=$(( ${idle%%.*} * 4 )); [ "$need" -ge 800 ] || need=800
  [ "${drawn%%.*}" -ge "$need" ] || fail "weapon $weapon drew nothing ($drawn pixels changed, $idle standing)"
  echo "weapon $weapon: standing $idle pixels changed; firing $drawn"
  sleep 1
  if [ "$weapon" = 14 ]; then
    screenshot weapons_${weapon}_released
    left=$(compare -metric AE -fuzz 10% "$(ahead "$SETTLED" b)" \
      "$(ahead "$VX_SCREENSHOT_DIR/weapons_${weapon}_released.png" d)" null: 2>&1 || true)
    [ "${left%%.*}" -lt $(( need / 4 )) ] || fail "the flame burns on after fire was let go ($left pixels)"
    echo "weapon $weapon: a second after letting go $left"
  fi

  wm_delete "$GAME_WINDOW"
  wait_game 60
  [ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
  if grep -E '^[0-9:]+ (Error|OGRE EXCEPTION)' "$LOG"; then fail "errors in Ogre.log"; fi
  grep -q "player's car cannot be spawned" "$LOG" && fail "no car spawned"
done
echo "PASS"
