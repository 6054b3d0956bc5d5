#!/usr/bin/env bash
# The pictures of the windows a clerk uses all day, on the demo practice at
# 1024x768, on a virtual X server with a wine desktop, into docs/screenshots
# (or the output folder given):  pictures.sh [build folder] [output folder]
# Each picture is the frame a Picture test keeps on screen once it has
# checked the window: nothing cut off, every caption legible.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
source "$ROOT/tests/framework_ui/shots/desktop.sh" 85 "$ROOT/docs/screenshots" "$@"
shoot() {  # shoot <module> <test name> <frame title> <picture name>
  KVO_DOC_SHOW_MS=12000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_$1.exe" \
    --gtest_filter="Picture.$2" >/dev/null &
  local test=$!
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "$3" "Z:$OUT/$4.bmp" 3000
  for _ in $(seq 50); do kill -0 "$test" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$test" 2>/dev/null || true
  to_png "$OUT/$4"
}
shoot app_patients PatientInformation "KVO patient information" patient-information
shoot app_claims ClaimWithThreeItems "KVO claim" claim-document
shoot app_ministry MohProcessingWindow "KVO M.O.H. Batch" moh-batch-window
shoot app_accounts PayerStatement "KVO payer statement" payer-statement
shoot app_reports PrintOptions "KVO print options" print-options
shoot app_reference HospitalWindow "KVO Hospital" hospital-window
shoot app_reference AddressWindow "KVO Address" address-window
shoot app_reference DiagnosticCodeWindow "KVO diagnostic code" diagnostic-code-window
echo "pictures in $OUT"
