#!/usr/bin/env bash
# Choosing options in the start-up dialog: a selected line fills the value
# list, and a game option chosen there ("Shadow Type") is what the settings
# file holds after OK.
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
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"   # X, Y of the dialog
# A line of the option list, then the last line (Shadow Type) by keyboard.
xdotool mousemove $((X + 70)) $((Y + 300)) click 1
sleep 0.3
xdotool key End
sleep 0.3
# The value list: open it, pick the entry above the current "Soft".
xdotool mousemove $((X + 350)) $((Y + 388)) click 1
sleep 0.7
xdotool key Up
sleep 0.2
xdotool key Return
sleep 0.5
screenshot dialog_options_chosen
xdotool mousemove $((X + 344)) $((Y + 420)) click 1   # OK
for _ in $(seq 1 150); do
  grep -q "setApplicationMode(MENU)" "$USERDIR/Vorlanx/Ogre.log" 2>/dev/null && break
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.2
done
WIN=$(xdotool search --onlyvisible --name '^Vorlanx$' | head -1)
[ -n "$WIN" ] || fail "the game did not start after OK"
wm_delete "$WIN"
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
grep -qx "Shadow Type=Normal" "$USERDIR/Vorlanx/Vorlanx.cfg" || { cat "$USERDIR/Vorlanx/Vorlanx.cfg"; fail "the chosen shadow type was not stored"; }
grep -qx "Bloom=On" "$USERDIR/Vorlanx/Vorlanx.cfg" || fail "the other game options lost their defaults"
echo "PASS"
