#!/usr/bin/env bash
# Writes a picture of a grid of patients with a search typed into a title
# edit (default docs/screenshots/patient-grid.png), on a virtual X server
# with a wine desktop.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$ROOT/docs/screenshots/patient-grid.png}"
mkdir -p "$(dirname "$OUT")"
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:79
  Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill $XVFB' EXIT
  sleep 1
fi
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
"$ROOT/scripts/wine-prefix-init.sh" desktop
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/grid_shot.exe" 9000 &
SHOT=$!
sleep 6
# The application window stands at (20, 20), 580 x 400, on the wine desktop.
import -window root -crop 580x400+20+20 +repage "$OUT"
wait "$SHOT"
echo "picture in $OUT"
