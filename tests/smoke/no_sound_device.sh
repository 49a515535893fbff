#!/usr/bin/env bash
# With no sound device at all (OpenAL finds no output): the game starts,
# a new story goes through the intro and the briefing into the first
# mission, the taxi drives, and the missing device is logged once.
set -euo pipefail
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

# A driver name OpenAL does not have: no device opens.
export SMOKE_SOUND_DRIVER=none
USERDIR="$SMOKE_TMP/xdg"
start_and_accept "$USERDIR" no_sound_device
LOG="$USERDIR/Vorlanx/Ogre.log"
wait_log "setApplicationMode(MENU)" 60
xdotool mousemove --window "$GAME_WINDOW" 1000 740
wait_log "MENU: NONE" 20
sleep 1
press_until space "MENU: EMenuScreen_MainMenu"
sleep 0.5
press_until Return "MENU: goto: EMenuScreen_Intro"
sleep 1
press_until Return "MENU: EMenuScreen_BriefingScreen"
sleep 1
press_until Return "MENU: EMenuScreen_Loading"
wait_log "setApplicationMode(GAME)" 60
xdotool mousemove --window "$GAME_WINDOW" 500 380
sleep 1
hold 2 w
hold 1 w space a
sleep 1
screenshot no_sound_device_game
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended in the mission"
taxi=$(count_pixels "$VX_SCREENSHOT_DIR/no_sound_device_game.png" 1024x768+0+0 yellow)
[ "$taxi" -ge 150 ] || fail "no taxi in the mission ($taxi yellow pixels)"
wm_delete "$GAME_WINDOW"
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"

missing=$(log_count "no sound device could be opened")
[ "$missing" -eq 1 ] || { grep -i "sound" "$LOG" | head; fail "the missing device was logged $missing times"; }
grep -q 'Sound: opened' "$LOG" && fail "a sound device opened"
if grep -E '^[0-9:]+ (Error|OGRE EXCEPTION)' "$LOG"; then fail "errors in Ogre.log"; fi
echo "PASS"
