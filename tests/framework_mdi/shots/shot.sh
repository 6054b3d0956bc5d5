#!/usr/bin/env bash
# Writes a picture of the main program's MDI frame with its two document
# windows (KVORS699.EXE) as mdi-frame.png, on a virtual X server with a wine
# desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-/tmp/kvo-mdi-shots}"
mkdir -p "$OUT"
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:80
  Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill $XVFB' EXIT
  sleep 1
fi
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
"$ROOT/scripts/wine-prefix-init.sh" desktop
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/KVORS699.EXE" &
PROGRAM=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO" "Z:$OUT/mdi-frame.bmp"
# The program leaves when its frame is closed; a frame that stays is ended.
for _ in $(seq 50); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
kill -9 "$PROGRAM" 2>/dev/null || true
python3 "$ROOT/tests/framework_ui/shots/bmp2png.py" "$OUT/mdi-frame.bmp" "$OUT/mdi-frame.png"
rm -f "$OUT/mdi-frame.bmp"
echo "picture in $OUT"
