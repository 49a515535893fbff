#!/usr/bin/env bash
# A player's first start: the start-up dialog, Enter, the game window in the
# menu with its pointer, then the window's close button.
set -euo pipefail
# Always on a private X server of its own, never on the developer's desktop.
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

USERDIR="$SMOKE_TMP/xdg"
start_and_accept "$USERDIR" start_menu_close
wait_log "setApplicationMode(MENU)" 60
sleep 1
xdotool mousemove 512 384
sleep 1
SHOT="$VX_SCREENSHOT_DIR/start_menu_close_menu.png"
screenshot start_menu_close_menu

read -r W H < <(xdotool getwindowgeometry "$GAME_WINDOW" | awk '/Geometry/ { split($2, a, "x"); print a[1], a[2] }')
[ "$W" -ge 640 ] && [ "$H" -ge 480 ] || fail "game window is ${W}x${H}"
# The pointer (yellow arrow) sits at the mouse; the rest of the menu is black.
yellow=$(count_pixels "$SHOT" 40x40+496+368 yellow)
[ "$yellow" -ge 20 ] || fail "no menu pointer near the mouse ($yellow yellow pixels)"
black=$(count_pixels "$SHOT" 200x200+50+500 black)
[ "$black" -ge 39000 ] || fail "menu background is not black ($black black pixels)"

wm_delete "$GAME_WINDOW"
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || { tail -20 "$USERDIR/stdout.txt"; fail "exit status $GAME_STATUS"; }

DATA="$USERDIR/Vorlanx"
[ "$(head -1 "$DATA/Ogre.log")" = "Vorlanx v1.0.6" ] || fail "Ogre.log does not start with the version line"
grep -Eq '^[0-9]{2}:[0-9]{2}:[0-9]{2}: setApplicationMode\(MENU\)$' "$DATA/Ogre.log" || fail "no time-stamped mode switch in Ogre.log"
if grep -E '^[0-9:]+ (Error|OGRE EXCEPTION)' "$DATA/Ogre.log"; then fail "errors in Ogre.log"; fi
[ "$(head -1 "$DATA/Vorlanx.cfg")" = "[General]" ] || fail "Vorlanx.cfg has no [General] header"
for line in "Bloom=On" "Clouds=On" "Shadow Type=Soft" "AppDataSaveLocation=1"; do
  grep -qx "$line" "$DATA/Vorlanx.cfg" || fail "Vorlanx.cfg lacks '$line'"
done
[ "$(head -1 "$DATA/Ogre.cfg")" = "Render System=OpenGL Rendering Subsystem" ] || fail "Ogre.cfg names no render system"
grep -qx "\[OpenGL Rendering Subsystem\]" "$DATA/Ogre.cfg" || fail "Ogre.cfg has no render system section"
[ -d "$DATA/Save" ] || fail "no Save folder"
echo "PASS"
