#!/usr/bin/env bash
# Writes a picture of the window-core demo (kvo_window_demo: bars, painted
# boxes and the framework's bitmaps) as window-core.png, on a virtual X
# server with a wine desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-/tmp/kvo-window-shots}"
mkdir -p "$OUT"
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:79
  Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill $XVFB' EXIT
  sleep 1
fi
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
"$ROOT/scripts/wine-prefix-init.sh" desktop
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/kvo_window_demo.exe" 6000 &
DEMO=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO window core" "Z:$OUT/window-core.bmp"
wait "$DEMO" || true
python3 "$ROOT/tests/framework_ui/shots/bmp2png.py" "$OUT/window-core.bmp" "$OUT/window-core.png"
rm -f "$OUT/window-core.bmp"
echo "picture in $OUT"
