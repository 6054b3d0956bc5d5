#!/usr/bin/env bash
# Writes pictures of the test form and of a question box to a folder
# (default /tmp/kvo-ui-shots), on a virtual X server with a wine desktop.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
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
for what in form message; do
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/ui_shot.exe" "$what" "Z:$OUT/$what.bmp"
  convert "$OUT/$what.bmp" "$OUT/$what.png"
  rm -f "$OUT/$what.bmp"
done
echo "pictures in $OUT"
