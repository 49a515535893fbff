#!/usr/bin/env bash
# A crash (SIGSEGV) in the running game leaves a crash report in the
# per-user folder.
set -euo pipefail
# Always on a private X server of its own, never on the developer's desktop.
if [ -z "${VX_SMOKE_XVFB:-}" ]; then
  VX_SMOKE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$(dirname "$0")/smoke_lib.bash"

USERDIR="$SMOKE_TMP/xdg"
start_and_accept "$USERDIR" crash_report
wait_log "setApplicationMode(MENU)" 60
kill -SEGV "$GAME_PID"
wait_game 60
[ "$GAME_STATUS" -eq $((128 + 11)) ] || fail "exit status $GAME_STATUS, expected death by SIGSEGV"
shopt -s nullglob
reports=("$USERDIR"/Vorlanx/Vorlanx_v1_0_6_11_*_*_*_T*_*_*.mdmp)
[ ${#reports[@]} -eq 1 ] || fail "expected one crash report, found ${#reports[@]}"
name=$(basename "${reports[0]}")
[[ "$name" =~ ^Vorlanx_v1_0_6_11_20[0-9]{2}_([1-9]|1[0-2])_([1-9]|[12][0-9]|3[01])_T([0-9]|1[0-9]|2[0-3])_([0-9]|[1-5][0-9])_([0-9]|[1-5][0-9])\.mdmp$ ]] \
  || fail "bad crash report name $name"
grep -q "^signal: 11 (SIGSEGV)" "${reports[0]}" || fail "report lacks the signal"
grep -q "^backtrace:" "${reports[0]}" || fail "report lacks the backtrace"
[ "$(wc -l < "${reports[0]}")" -gt 4 ] || fail "empty backtrace"
echo "PASS"
