#!/usr/bin/env bash
# Screenshots of the report preview (under Xvfb with a wine virtual desktop) and of the
# first page of the same report's PDF (pdftoppm), into docs/report-templates/.
#   platform/report/tools/screenshot.sh <MinGW build folder>
# It grabs the screen with ImageMagick's import (apt-get install imagemagick).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="$ROOT/docs/report-templates"
mkdir -p "$OUT"
cmake --build "$BUILD" --target report_preview_shot KVOR3600 >/dev/null
DISPLAY_NUMBER=:97
Xvfb "$DISPLAY_NUMBER" -screen 0 1024x768x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$DISPLAY_NUMBER"
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
KVO_WINEPREFIX="$KVO_WINEPREFIX" "$ROOT/scripts/wine-prefix-init.sh" desktop
WORK="$(mktemp -d)"
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/report_preview_shot.exe" "Z:$WORK\\data" CLAIMDR 12 "Z:$WORK\\claims.pdf" &
SHOT=$!
sleep 8
import -window root "$OUT/preview.png"
wait "$SHOT" || true
pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$WORK/claims.pdf" "$OUT/pdf-page1"
rm -rf "$WORK"
echo "written: $OUT/preview.png $OUT/pdf-page1.png"
