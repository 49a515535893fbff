#!/usr/bin/env bash
# The game mode (entered through the developer start, as the loading screen
# would): the grave-accent key opens the developer console, a command runs,
# the key closes it again, Esc pauses into the menu, the window closes.
set -euo pipefail
# Always on a private X server of its own, never on the developer's desktop.
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

# Unbuffered keys are read once a frame: hold each key for a few frames.
press() { xdotool keydown "$1"; sleep 0.4; xdotool keyup "$1"; sleep 0.3; }

export VORLANX_DEV_START_GAME=1
USERDIR="$SMOKE_TMP/xdg"
start_and_accept "$USERDIR" game_console
wait_log "setApplicationMode(GAME)" 60
LOG="$USERDIR/Vorlanx/Ogre.log"
xdotool mousemove 600 600
sleep 0.5
# The first frames of the game mode can be long on a loaded machine and a
# key held through none of them is never read: press again until it is.
for _ in 1 2 3 4 5; do
  press grave
  for _ in $(seq 1 25); do
    grep -q "setInputMode(true,false)" "$LOG" && break 2
    sleep 0.2
  done
done
wait_log "setInputMode(true,false)" 5
xdotool type --delay 30 "show_debug_overlay 1"
xdotool key Return
xdotool type --delay 30 "show_profiler 1"
xdotool key Return
sleep 1.5
SHOT="$VX_SCREENSHOT_DIR/game_console_open.png"
screenshot game_console_open
# The backdrop is translucent and covers the top half of the window: the
# mission's tips and the street show through it, so compare the strip just
# above its lower edge with the strip just below.
strip() { convert "$SHOT" -crop "1024x20+0+$1" -colorspace gray -format '%[fx:mean]' info:; }
above=$(strip 362)
below=$(strip 388)
awk -v a="$above" -v b="$below" 'BEGIN { exit !(a < 0.5 * b) }' \
  || fail "console backdrop not shown (brightness $above above its edge, $below below)"
press grave
[ "$(grep -c 'setInputMode(false,false)' "$LOG")" -ge 2 ] || fail "closing the console did not give the keyboard back"
# The profiler's window: a green bar for each section's share of the frame.
sleep 1.5
SHOT="$VX_SCREENSHOT_DIR/game_profiler.png"
screenshot game_profiler
green=$(convert "$SHOT" -crop 280x260+250+10 -depth 8 txt:- | awk -F'[(),]' '/^[0-9]/ && $4 > 180 && $3 < 90 && $5 < 110 { n++ } END { print n + 0 }')
[ "$green" -ge 300 ] || fail "the profiler shows no section bars ($green pixels)"
sleep 1.2 # a mode switch waits for the rounded second of the last one
press Escape
wait_log "Resume Game\|setApplicationMode(MENU)" 20
[ "$(grep -c 'setApplicationMode(MENU)' "$LOG")" -ge 2 ] || fail "Esc did not pause into the menu"
wm_delete "$GAME_WINDOW"
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
if grep -E '^[0-9:]+ (Error|OGRE EXCEPTION)' "$LOG"; then fail "errors in Ogre.log"; fi
if grep 'Effects: no .* to preload' "$LOG"; then fail "the effects preload names a resource the content lacks"; fi
grep -q "Game scene manager: VXSceneManager" "$LOG" || fail "game mode without the game's own scene manager"
echo "PASS"
