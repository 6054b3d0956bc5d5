#!/usr/bin/env bash
# Pictures of the communication log and the mail document on the demo
# practice, inside the program's main frame, on a virtual X server with a
# wine desktop:
#   shot.sh [build folder] [output folder]
# Each picture is the window a disabled ShowOnScreen test of
# test_app_comms.exe keeps on screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 167 /tmp/kvo-comms-shots "$@"
shoot() {  # shoot <test name> <window title> <picture name>
  KVO_DOC_SHOW_MS=12000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_app_comms.exe" \
    --gtest_also_run_disabled_tests --gtest_filter="ShowOnScreen.DISABLED_$1" >/dev/null &
  local test=$!
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "$2" "Z:$OUT/$3.bmp" 3000
  for _ in $(seq 50); do kill -0 "$test" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$test" 2>/dev/null || true
  to_png "$OUT/$3"
}
shoot RasLogWindow "KVO communication log" ras-log-window
shoot MailDocument "KVO mail" mail-document
echo "pictures in $OUT"
