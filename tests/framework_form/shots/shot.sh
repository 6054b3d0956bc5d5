#!/usr/bin/env bash
# Writes a picture of the record form over a patient table, with the grid of
# all patients below it, as record-form.png, on a virtual X server with a
# wine desktop:  shot.sh [build folder] [output folder]
# The form is the one the disabled test FormTest.DISABLED_DocumentOnScreen of
# test_framework_form.exe keeps on screen; KVO_WINEPREFIX may name another
# desktop prefix (its path ends in /desktop).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-/tmp/kvo-form-shots}"
mkdir -p "$OUT"
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:81
  Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill $XVFB' EXIT
  sleep 1
fi
export KVO_WINEPREFIX="${KVO_WINEPREFIX:-$ROOT/.wine/desktop}"
"$ROOT/scripts/wine-prefix-init.sh" desktop
KVO_FORM_SHOW_MS=10000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_framework_form.exe" \
  --gtest_also_run_disabled_tests --gtest_filter=FormTest.DISABLED_DocumentOnScreen >/dev/null &
TEST=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO record form" "Z:$OUT/record-form.bmp" 2500
wait "$TEST" || true
python3 "$ROOT/tests/framework_ui/shots/bmp2png.py" "$OUT/record-form.bmp" "$OUT/record-form.png"
rm -f "$OUT/record-form.bmp"
echo "picture in $OUT"
