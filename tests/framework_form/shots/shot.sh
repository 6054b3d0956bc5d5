#!/usr/bin/env bash
# Writes a picture of the record form over a patient table, with the grid of
# all patients below it, as record-form.png, on a virtual X server with a
# wine desktop:  shot.sh [build folder] [output folder]
# The form is the one the disabled test FormTest.DISABLED_DocumentOnScreen of
# test_framework_form.exe keeps on screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 81 /tmp/kvo-form-shots "$@"
KVO_FORM_SHOW_MS=10000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_framework_form.exe" \
  --gtest_also_run_disabled_tests --gtest_filter=FormTest.DISABLED_DocumentOnScreen >/dev/null &
TEST=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO record form" "Z:$OUT/record-form.bmp" 2500
# The test ends when its frame is closed; one that stays is ended.
for _ in $(seq 50); do kill -0 "$TEST" 2>/dev/null || break; sleep 0.1; done
kill -9 "$TEST" 2>/dev/null || true
to_png "$OUT/record-form"
echo "picture in $OUT"
