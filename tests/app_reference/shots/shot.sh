#!/usr/bin/env bash
# Pictures of the hospital window and the billing-doctor window on the demo
# practice inside the program's main frame, on a virtual X server with a
# wine desktop:  shot.sh [build folder] [output folder]
# The pictures are the windows the disabled ShowOnScreen tests of
# test_app_reference.exe keep on screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 91 /tmp/kvo-reference-shots "$@"
shoot() {
  local test="$1" title="$2" name="$3"
  KVO_DOC_SHOW_MS=12000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_app_reference.exe" \
    --gtest_also_run_disabled_tests --gtest_filter="ShowOnScreen.DISABLED_$test" >/dev/null &
  local pid=$!
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "$title" "Z:$OUT/$name.bmp" 3000
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  to_png "$OUT/$name"
}
shoot DoctorWindow "KVO Billing Doctor" billing-doctor-window
echo "pictures in $OUT"
