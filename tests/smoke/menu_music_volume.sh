#!/usr/bin/env bash
# The menu music plays at the volume the player saved: two starts with
# different "MusicVolume" settings, each recorded through OpenAL's wave
# writer; the music's level in the main menu follows the saved volumes.
set -euo pipefail
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

# Starts the game with a saved music volume; the music's level over four
# quiet seconds in the main menu goes in LEVEL.
menu_level() {
  local volume=$1 name=menu_music_$2
  SMOKE_SETTINGS="MusicVolume=$volume"
  record_sound "$SMOKE_TMP/$name.wav"
  start_and_accept "$SMOKE_TMP/xdg_$2" "$name"
  wait_log "setApplicationMode(MENU)" 60
  xdotool mousemove --window "$GAME_WINDOW" 1000 740
  wait_log "MENU: NONE" 20 # the splash
  sleep 1
  xdotool key space
  wait_log "MENU: EMenuScreen_MainMenu" 20
  sleep 1.5 # past the key's own sound
  local from to
  from=$(recording_mark)
  sleep 4
  to=$(recording_mark)
  wm_delete "$GAME_WINDOW"
  wait_game 60
  [ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS at music volume $volume"
  grep -qx "MusicVolume=$volume" "$XDG_DATA_HOME/Vorlanx/Vorlanx.cfg" || fail "the saved music volume was not kept"
  LEVEL=$(measure_sound "menu:$from:$to" | awk '{ print $2 }')
}

menu_level 0.8 loud
loud=$LEVEL
menu_level 0.2 quiet
quiet=$LEVEL
echo "menu music level: $loud at volume 0.8, $quiet at volume 0.2"
awk -v a="$loud" 'BEGIN { exit !(a > 0.01) }' || fail "no menu music heard ($loud)"
# Each start picks one of the menu pieces, and their own levels differ a
# little: the ratio may stray from 4 by that much (and a tenth more).
spread=$(for f in "$VORLANX_PREFIX"/media/Sounds/music_menu_*.ogg; do
  sox "$f" -n trim 1 5 stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'
done | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print hi / lo * 1.1 }')
echo "allowed spread: x$spread"
awk -v a="$loud" -v b="$quiet" -v s="$spread" 'BEGIN { r = a / b; exit !(r > 4 / s && r < 4 * s) }' ||
  fail "the level ratio $loud/$quiet is not the volumes' ratio 4 (within x$spread)"
echo "PASS"
