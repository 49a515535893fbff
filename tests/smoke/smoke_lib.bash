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
  export ALSOFT_DRIVERS=null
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
trap 'rm -rf "$SMOKE_TMP"; [ -n "${GAME_PID:-}" ] && kill -KILL "$GAME_PID" 2>/dev/null; true' EXIT
