#!/usr/bin/env bash
# Cancel in the start-up dialog: no game window, a clean exit, no settings.
set -euo pipefail
# Always on a private X server of its own, never on the developer's desktop.
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

USERDIR="$SMOKE_TMP/xdg"
start_game "$USERDIR"
DIALOG=$(wait_window Vorlanx 60)
[ "$DIALOG" != 0 ] || fail "the start-up dialog did not appear"
sleep 0.5
xdotool mousemove --window "$DIALOG" 20 20
xdotool key alt+c
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
if grep -q "setApplicationMode" "$USERDIR/Vorlanx/Ogre.log"; then fail "the game started after Cancel"; fi
grep -q "Creating resource group" "$USERDIR/Vorlanx/Ogre.log" || fail "no log written"
[ ! -e "$USERDIR/Vorlanx/Vorlanx.cfg" ] || fail "settings saved after Cancel"
echo "PASS"
