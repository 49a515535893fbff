#!/usr/bin/env bash
# A player's walk through the menus with the keyboard: the splash (skipped
# with a key), the main menu, options, credits, a new story's intro video
# and briefing, back to the main menu and out through the quit question.
set -euo pipefail
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

# Pixels of a colour class in a region: red (menu text), white (the chosen
# entry), bright (anything lit).
count_colour() {
  convert "$1" -crop "$2" -depth 8 txt:- | awk -v want="$3" -F'[(),]' '
    /^[0-9]/ { r=$3; g=$4; b=$5;
      if (want == "red" && r > 150 && g < 60 && b < 60) n++;
      if (want == "white" && r > 220 && g > 220 && b > 220) n++;
      if (want == "bright" && r + g + b > 150) n++ }
    END { print n + 0 }'
}

tap() {
  xdotool key "$1"
  sleep 0.3
}

USERDIR="$SMOKE_TMP/xdg"
start_and_accept "$USERDIR" menu_flow
wait_log "setApplicationMode(MENU)" 60
xdotool mousemove --window "$GAME_WINDOW" 1000 740
wait_log "MENU: NONE" 20 # the splash
sleep 2
screenshot menu_flow_splash
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_splash.png" 400x200+312+260 bright)" -ge 2000 ] ||
  fail "the splash shows no logo"
press_until space "MENU: EMenuScreen_MainMenu"
sleep 1
screenshot menu_flow_main
SHOT="$VX_SCREENSHOT_DIR/menu_flow_main.png"
[ "$(count_colour "$SHOT" 420x300+300+260 red)" -ge 1500 ] || fail "the main menu shows no red entries"
[ "$(count_colour "$SHOT" 420x60+300+335 white)" -ge 300 ] || fail "the new-story entry is not the chosen one"

tap Down
press_until Return "MENU: EMenuScreen_Options"
tap Right
tap Down
tap Down
sleep 0.5
screenshot menu_flow_options
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_options.png" 1024x500+0+150 red)" -ge 1500 ] ||
  fail "the options screen shows no entries"
press_until Escape "MENU: EMenuScreen_MainMenu"

tap Down
tap Down
press_until Return "MENU: EMenuScreen_Credits"
sleep 2
screenshot menu_flow_credits
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_credits.png" 600x500+212+120 bright)" -ge 1000 ] ||
  fail "the credits show no text"
press_until Escape "MENU: EMenuScreen_MainMenu"

# A new story: no save yet, so no question; the intro plays.
tap Up
tap Up
press_until Return "MENU: goto: EMenuScreen_Intro"
sleep 1.5
screenshot menu_flow_intro
# The clip lasts 5 s: skip it before it ends by itself.
press_until Return "MENU: EMenuScreen_BriefingScreen"
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_intro.png" 1024x400+0+180 bright)" -ge 5000 ] ||
  fail "the intro video shows no picture"
sleep 1
screenshot menu_flow_briefing
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_briefing.png" 800x460+112+120 bright)" -ge 20000 ] ||
  fail "the briefing shows no picture"
tap Left
tap Right # back on "Continue"
press_until Return "MENU: EMenuScreen_Loading"
sleep 0.5
screenshot menu_flow_loading
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_loading.png" 800x460+112+80 bright)" -ge 20000 ] ||
  fail "the loading screen shows no picture"
wait_log "setApplicationMode(GAME)" 60
sleep 1.5

# Escape in the game pauses it: held for a few frames, as the game polls it.
hold_escape() {
  xdotool keydown Escape
  sleep 0.4
  xdotool keyup Escape
}
before=$(log_count "MENU: EMenuScreen_Pause")
hold_escape
for _ in $(seq 1 50); do [ "$(log_count "MENU: EMenuScreen_Pause")" -gt "$before" ] && break; sleep 0.1; done
[ "$(log_count "MENU: EMenuScreen_Pause")" -gt "$before" ] || fail "Escape did not pause the game"
sleep 0.5
screenshot menu_flow_pause
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_pause.png" 600x600+80+100 red)" -ge 1500 ] ||
  fail "the pause screen shows no entries"
press_until Escape "setApplicationMode(GAME)"
sleep 1.5
before=$(log_count "MENU: EMenuScreen_Pause")
hold_escape
for _ in $(seq 1 50); do [ "$(log_count "MENU: EMenuScreen_Pause")" -gt "$before" ] && break; sleep 0.1; done
sleep 0.5
for _ in $(seq 1 8); do tap Down; done
tap Return # "Exit to main menu" asks
press_until Return "MENU: EMenuScreen_MainMenu"

for _ in 1 2 3; do tap Down; done
tap Return
sleep 0.5
screenshot menu_flow_quit
[ "$(count_colour "$VX_SCREENSHOT_DIR/menu_flow_quit.png" 400x200+312+260 white)" -ge 200 ] ||
  fail "the quit question is not shown"
xdotool key Return
wait_game 30
[ "$GAME_STATUS" -eq 0 ] || { tail -20 "$USERDIR/stdout.txt"; fail "exit status $GAME_STATUS"; }

LOG="$USERDIR/Vorlanx/Ogre.log"
if grep -E '^[0-9:]+ (Error|OGRE EXCEPTION)' "$LOG" | grep -Ei 'menu|popup|overlay|font|video|VXfx'; then
  fail "menu errors in Ogre.log"
fi
grep -q "Next state can not be set multiple times" "$LOG" && fail "two screen requests in one frame"
echo "PASS"
