#!/usr/bin/env bash
# Writes pictures of the test form, of a question box and of the calendar to
# a folder (default /tmp/kvo-ui-shots) as ui-controls.png,
# message-question.png and calendar.png, on a virtual X server with a wine
# desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-/tmp/kvo-ui-shots}"
mkdir -p "$OUT"
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:78
  Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill $XVFB' EXIT
  sleep 1
fi
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
"$ROOT/scripts/wine-prefix-init.sh" desktop
for pair in form:ui-controls message:message-question calendar:calendar; do
  what="${pair%%:*}"
  name="${pair#*:}"
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/ui_shot.exe" "$what" "Z:$OUT/$name.bmp"
  python3 "$HERE/bmp2png.py" "$OUT/$name.bmp" "$OUT/$name.png"
  rm -f "$OUT/$name.bmp"
done
echo "pictures in $OUT"
