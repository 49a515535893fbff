# Shared steps of the smoke tests (sourced; runs inside xvfb-run).
# Each test gets its own per-user folder and screenshot names.

fail() { echo "FAIL: $*" >&2; exit 1; }

: "${VORLANX_PREFIX:?}" "${VX_SCREENSHOT_DIR:?}" "${VX_SOURCE_DIR:?}"
GAME="$VORLANX_PREFIX/bin/vorlanx"
[ -x "$GAME" ] || fail "no installed game at $GAME"
mkdir -p "$VX_SCREENSHOT_DIR"

# A window's id by exact title, waiting up to $2 seconds (0 when none).
wait_window() {
  local name=$1 timeout=${2:-60} id=""
  for _ in $(seq 1 $((timeout * 5))); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.2
  done
  echo 0
}

# Waits for the game to end, up to $1 seconds; its exit status in GAME_STATUS.
wait_game() {
  local timeout=${1:-60}
  for _ in $(seq 1 $((timeout * 5))); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    kill -KILL "$GAME_PID"
    fail "the game did not end within ${timeout}s"
  fi
  set +e
  wait "$GAME_PID"
  GAME_STATUS=$?
  set -e
}

start_game() {
  export XDG_DATA_HOME="$1"
  rm -rf "$XDG_DATA_HOME"
  mkdir -p "$XDG_DATA_HOME"
  # Settings a test saved before the start (SMOKE_SETTINGS: lines of Vorlanx.cfg).
  if [ -n "${SMOKE_SETTINGS:-}" ]; then
    mkdir -p "$XDG_DATA_HOME/Vorlanx"
    printf '[General]\n%s\n' "$SMOKE_SETTINGS" >"$XDG_DATA_HOME/Vorlanx/Vorlanx.cfg"
  fi
  # A test's own damage to the per-user folder (SMOKE_USER_SETUP: a command
  # run in the new, empty folder).
  if [ -n "${SMOKE_USER_SETUP:-}" ]; then
    mkdir -p "$XDG_DATA_HOME/Vorlanx"
    (cd "$XDG_DATA_HOME/Vorlanx" && eval "$SMOKE_USER_SETUP")
  fi
  # No sound card: OpenAL's null output, unless a test names its own driver
  # (the wave writer, or one that does not exist).
  export ALSOFT_DRIVERS="${SMOKE_SOUND_DRIVER:-null}"
  "$GAME" >"$XDG_DATA_HOME/stdout.txt" 2>&1 &
  GAME_PID=$!
}

wm_delete() {
  local helper="$SMOKE_TMP/wm_delete"
  [ -x "$helper" ] || cc -o "$helper" "$VX_SOURCE_DIR/tests/smoke/wm_delete.c" -lX11 || fail "cannot build wm_delete"
  "$helper" "$1"
}

screenshot() {
  import -window root "$VX_SCREENSHOT_DIR/$1.png" || fail "screenshot $1 failed"
}

SMOKE_TMP=$(mktemp -d)
smoke_cleanup() {
  local status=$?
  if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID"; fi
  # A failed run keeps its per-user folder (log, crash report, program
  # output) and prints the crash report and the end of the output.
  if [ "$status" -ne 0 ] && [ -n "${VX_BINARY_DIR:-}" ]; then
    local keep="$VX_BINARY_DIR/smoke-failures/$(basename "$0" .sh)"
    rm -rf "$keep"; mkdir -p "$keep"; cp -r "$SMOKE_TMP"/. "$keep"/ 2>/dev/null || true
    find "$keep" -name '*.mdmp' -exec cat {} \; 2>/dev/null | head -60 >&2 || true
    find "$keep" -name stdout.txt -exec tail -20 {} \; 2>/dev/null >&2 || true
  fi
  rm -rf "$SMOKE_TMP"
  exit "$status"
}
trap smoke_cleanup EXIT

# Starts the game and accepts the start-up dialog with Enter, as a player
# would; leaves the game window's id in GAME_WINDOW.
start_and_accept() {
  start_game "$1"
  local dialog
  dialog=$(wait_window Vorlanx 60)
  [ "$dialog" != 0 ] || fail "the start-up dialog did not appear"
  DIALOG_WINDOW=$dialog
  sleep 0.5
  screenshot "${2}_dialog"
  # Without a window manager keys go where the pointer is.
  xdotool mousemove --window "$dialog" 20 20
  xdotool key Return
  GAME_WINDOW=0
  for _ in $(seq 1 300); do
    local id
    id=$(xdotool search --onlyvisible --name '^Vorlanx$' 2>/dev/null | grep -v "^${dialog}\$" | head -1 || true)
    if [ -n "$id" ]; then GAME_WINDOW=$id; break; fi
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.2
  done
  [ "$GAME_WINDOW" != 0 ] || { cat "$XDG_DATA_HOME/stdout.txt" | tail -20; fail "the game window did not open"; }
}

# Waits until the log holds a line (up to $2 seconds).
wait_log() {
  for _ in $(seq 1 $((${2:-30} * 5))); do
    grep -q -- "$1" "$XDG_DATA_HOME/Vorlanx/Ogre.log" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "the log never showed '$1'"
}

# How many lines of the game's log hold a text.
log_count() { grep -c -- "$1" "$XDG_DATA_HOME/Vorlanx/Ogre.log" || true; }

# Presses a key and waits for the log line of the screen it leads to.
press_until() {
  local key=$1 line=$2 before
  before=$(log_count "$line")
  xdotool key "$key"
  for _ in $(seq 1 100); do
    [ "$(log_count "$line")" -gt "$before" ] && return 0
    sleep 0.1
  done
  fail "'$key' did not lead to '$line'"
}

# Holds keys together for a time: hold SECONDS KEY...
hold() { local t=$1; shift; for k in "$@"; do xdotool keydown "$k"; done; sleep "$t"; for k in "$@"; do xdotool keyup "$k"; done; }

# Records what the game plays into a WAV (16-bit, 44.1 kHz stereo) through
# OpenAL's wave writer: record_sound FILE, before start_game.
record_sound() {
  RECORDING=$1
  rm -f "$RECORDING"
  printf '[general]\nsample-type=int16\nfrequency=44100\nchannels=stereo\n[wave]\nfile=%s\n' "$RECORDING" \
    >"$SMOKE_TMP/alsoft.conf"
  export ALSOFT_CONF="$SMOKE_TMP/alsoft.conf"
  export SMOKE_SOUND_DRIVER=wave
}

# The size of the recording so far: a position in it for wav_measure.py
# ("b<bytes>"), as the writer keeps pace with the clock.
recording_mark() { echo "b$(stat -c %s "$RECORDING" 2>/dev/null || echo 0)"; }

measure_sound() { python3 "$VX_SOURCE_DIR/tests/smoke/wav_measure.py" "$RECORDING" "$@"; }

# Counts the pixels of a colour class in a region of a screenshot:
# count_pixels FILE WxH+X+Y yellow|black
count_pixels() {
  convert "$1" -crop "$2" -depth 8 txt:- | awk -v want="$3" -F'[(),]' '
    /^[0-9]/ { r=$3; g=$4; b=$5;
      if (want == "yellow" && r > 200 && g > 150 && b < 90) n++;
      if (want == "black" && r < 16 && g < 16 && b < 16) n++ }
    END { print n + 0 }'
}
