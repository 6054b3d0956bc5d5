#!/usr/bin/env bash
# A picture of a patient saved with eligibility checking on, on a virtual X
# server with a wine desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 84 /tmp/kvo-obec-shots "$@"
KVO_DOC_SHOW_MS=12000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_app_obec.exe" \
  --gtest_also_run_disabled_tests --gtest_filter="ShowOnScreen.DISABLED_PatientPending" >/dev/null &
test=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO eligibility pending" "Z:$OUT/patient-pending.bmp" 3000
for _ in $(seq 50); do kill -0 "$test" 2>/dev/null || break; sleep 0.1; done
kill -9 "$test" 2>/dev/null || true
to_png "$OUT/patient-pending"
echo "pictures in $OUT"
