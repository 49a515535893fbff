#!/usr/bin/env bash
# Bad input: corrupt settings and engine configuration files still start
# the game with defaults (and are rewritten whole); a resources.cfg naming a
# missing folder ends with an error box and a message on stderr.
set -euo pipefail
# Always on a private X server of its own, never on the developer's desktop.
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

# 1. Corrupt Vorlanx.cfg and Ogre.cfg.
USERDIR="$SMOKE_TMP/xdg"
mkdir -p "$USERDIR/Vorlanx"
printf '\x01\x02garbage\n[General\nBloom\n=\n' > "$SMOKE_TMP/Vorlanx.cfg"
printf 'Render System=No Such System\n[OpenGL Rendering Subsystem]\nVideo Mode=12 x 3\nNonsense=1\n\x00\xff\n' > "$SMOKE_TMP/Ogre.cfg"
export XDG_DATA_HOME="$USERDIR"
start_game_keep() {
  export ALSOFT_DRIVERS=null
  "$GAME" >"$XDG_DATA_HOME/stdout.txt" 2>&1 &
  GAME_PID=$!
}
cp "$SMOKE_TMP/Vorlanx.cfg" "$SMOKE_TMP/Ogre.cfg" "$USERDIR/Vorlanx/"
start_game_keep
DIALOG=$(wait_window Vorlanx 60)
[ "$DIALOG" != 0 ] || fail "no start-up dialog with corrupt files"
sleep 0.5
xdotool mousemove --window "$DIALOG" 20 20
xdotool key Return
wait_log "setApplicationMode(MENU)" 60
WIN=$(xdotool search --onlyvisible --name '^Vorlanx$' | head -1)
wm_delete "$WIN"
wait_game 60
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS with corrupt files"
grep -qx "Bloom=On" "$USERDIR/Vorlanx/Vorlanx.cfg" || fail "Vorlanx.cfg not rewritten"
[ "$(head -1 "$USERDIR/Vorlanx/Ogre.cfg")" = "Render System=OpenGL Rendering Subsystem" ] || fail "Ogre.cfg not rewritten"

# 2. A resource folder that does not exist.
PREFIX="$SMOKE_TMP/prefix"
mkdir -p "$PREFIX/bin"
cp "$GAME" "$VORLANX_PREFIX/bin/plugins.cfg" "$PREFIX/bin/"
printf '[General]\nFileSystem=../no-such-media\n' > "$PREFIX/bin/resources.cfg"
export XDG_DATA_HOME="$SMOKE_TMP/xdg2"
"$PREFIX/bin/vorlanx" >"$SMOKE_TMP/missing.txt" 2>&1 &
GAME_PID=$!
BOX=$(wait_window "An exception has occured!" 60)
[ "$BOX" != 0 ] || { cat "$SMOKE_TMP/missing.txt" | tail; fail "no error box for a missing resource folder"; }
screenshot bad_files_error_box
xdotool mousemove --window "$BOX" 20 20
xdotool key Return
wait_game 60
[ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS after the error box"
grep -q "the folder '../no-such-media' of resource group 'General' does not exist" "$SMOKE_TMP/missing.txt" \
  || fail "no clear message on stderr"
echo "PASS"
