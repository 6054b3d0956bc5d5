#!/usr/bin/env bash
# A picture of the demo practice's batch report in a screen preview inside
# the program's main frame, and the first page of the same report exported
# to PDF, on a virtual X server with a wine desktop:
#   shot.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 92 /tmp/kvo-report-shots "$@"
PDF="$OUT/batch-report.pdf"
rm -f "$PDF"
KVO_DOC_SHOW_MS=12000 KVO_SHOT_PDF="Z:$PDF" "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_app_reports.exe" \
  --gtest_also_run_disabled_tests --gtest_filter="ShowOnScreen.DISABLED_BatchReportPreview" >/dev/null &
pid=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO Batch Report" "Z:$OUT/batch-report-preview.bmp" 6000
for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null || true
to_png "$OUT/batch-report-preview"
pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$PDF" "$OUT/batch-report-pdf"
echo "pictures in $OUT"
