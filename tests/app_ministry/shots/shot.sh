#!/usr/bin/env bash
# A picture of the M.O.H. Batch window on the demo practice inside the
# program's main frame, on a virtual X server with a wine desktop:
#   shot.sh [build folder] [output folder]
# The picture is the window the disabled ShowOnScreen test of
# test_app_ministry.exe keeps on screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 84 /tmp/kvo-ministry-shots "$@"
KVO_DOC_SHOW_MS=12000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_app_ministry.exe" \
  --gtest_also_run_disabled_tests --gtest_filter="ShowOnScreen.DISABLED_MohProcessingWindow" >/dev/null &
test=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO M.O.H. Batch" "Z:$OUT/moh-batch-window.bmp" 3000
for _ in $(seq 50); do kill -0 "$test" 2>/dev/null || break; sleep 0.1; done
kill -9 "$test" 2>/dev/null || true
to_png "$OUT/moh-batch-window"
echo "pictures in $OUT"
