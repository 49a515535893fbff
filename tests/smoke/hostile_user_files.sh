#!/usr/bin/env bash
# Damaged per-user files: video modes the display does not offer, and
# folders where the settings, the engine configuration and the log belong
# with a file where the save folder belongs. The game starts, reaches the
# menu, stays there and closes cleanly, and names each file it cannot use.
set -euo pipefail
# Always on a private X server of its own, never on the developer's desktop.
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

menu_then_close() {
  local name=$1
  wait_log "setApplicationMode(MENU)" 60
  # The bad modes crashed a moment after the menu appeared.
  sleep 2
  kill -0 "$GAME_PID" 2>/dev/null || { tail -20 "$XDG_DATA_HOME/stdout.txt"; fail "$name: the game died in the menu"; }
  screenshot "hostile_user_files_$name"
  wm_delete "$GAME_WINDOW"
  wait_game 60
  [ "$GAME_STATUS" -eq 0 ] || { tail -20 "$XDG_DATA_HOME/stdout.txt"; fail "$name: exit status $GAME_STATUS"; }
}

n=0
for mode in "99999 x 99999" "0 x 0" "-5 x 20"; do
  n=$((n + 1))
  SMOKE_USER_SETUP="printf 'Render System=OpenGL Rendering Subsystem\n\n[OpenGL Rendering Subsystem]\nFull Screen=No\nVideo Mode=$mode\n' > Ogre.cfg"
  start_and_accept "$SMOKE_TMP/mode$n" "mode$n"
  menu_then_close "mode$n"
  grep -q "Ogre.cfg: ignoring option 'Video Mode': '$mode' is not a mode of this display" "$XDG_DATA_HOME/Vorlanx/Ogre.log" \
    || fail "no log line for Video Mode '$mode'"
done

# Folders in place of the files (a read-only folder acts the same, but the
# tests may run as root, whom no permission stops).
SMOKE_USER_SETUP="mkdir Vorlanx.cfg Ogre.cfg Ogre.log && echo x > Save"
start_and_accept "$SMOKE_TMP/folders" folders
sleep 3
kill -0 "$GAME_PID" 2>/dev/null || { tail -20 "$XDG_DATA_HOME/stdout.txt"; fail "folders: the game died"; }
screenshot hostile_user_files_folders
wm_delete "$GAME_WINDOW"
wait_game 60
OUT="$XDG_DATA_HOME/stdout.txt"
[ "$GAME_STATUS" -eq 0 ] || { tail -20 "$OUT"; fail "folders: exit status $GAME_STATUS"; }
DATA="$XDG_DATA_HOME/Vorlanx"
for line in "cannot write the log file '$DATA/Ogre.log'" \
            "cannot read the settings file '$DATA/Vorlanx.cfg' (it is not a file)" \
            "cannot write the settings file '$DATA/Vorlanx.cfg'" \
            "cannot write the engine configuration file '$DATA/Ogre.cfg'" \
            "'$DATA/Save' is not a folder"; do
  [ "$(grep -aF -- "$line" "$OUT" | grep -c "^Vorlanx: ")" -eq 1 ] || { cat "$OUT" | tail -30; fail "stderr does not say once: $line"; }
done
if grep -q "An exception has occured" "$OUT"; then fail "an error box"; fi
echo "PASS"
