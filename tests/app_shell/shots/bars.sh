#!/usr/bin/env bash
# Writes pictures of the main program (KVORS699.EXE /L) on the demo practice
# with a patient's document open, its tool bar, side bar and status bar, at
# 800 and at 1280 pixels wide, as main-frame-800.png and main-frame-1280.png,
# on a virtual X server with a wine desktop wide enough for both:
#   bars.sh [build folder] [output folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=":85"
  Xvfb "$DISPLAY" -screen 0 1400x900x24 >/dev/null 2>&1 &
  XVFB=$!
  sleep 1
fi
source "$ROOT/tests/framework_ui/shots/desktop.sh" 85 /tmp/kvo-shell-shots "$@"
DEMO="$(mktemp -d /tmp/kvo-shell-demo.XXXXXX)"
restore() {
  WINEPREFIX="$KVO_WINEPREFIX" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
    >/dev/null 2>&1 || true
  WINEPREFIX="$KVO_WINEPREFIX" wineserver -k 2>/dev/null || true
  rm -rf "$DEMO"
  [[ -n "${XVFB:-}" ]] && kill "$XVFB" 2>/dev/null || true
}
trap restore EXIT
# The desktop takes its new size when the prefix's wine server starts again.
WINEPREFIX="$KVO_WINEPREFIX" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1400x900 /f >/dev/null 2>&1
WINEPREFIX="$KVO_WINEPREFIX" wineserver -k 2>/dev/null || true
WINEPREFIX="$KVO_WINEPREFIX" wineserver -w 2>/dev/null || true
KVO_WINEPREFIX="$ROOT/.wine/null" "$ROOT/scripts/wine-run.sh" "$BUILD/bin/KVODATA.EXE" "Z:$DEMO/DATA" --demo >/dev/null
(cd "$DEMO" && exec "$ROOT/scripts/wine-run.sh" "$BUILD/bin/KVORS699.EXE" /L DATA) &
PROGRAM=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/bars_shot.exe" "Z:$OUT/main-frame" 800 1280
for _ in $(seq 50); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
kill -9 "$PROGRAM" 2>/dev/null || true
to_png "$OUT/main-frame-800"
to_png "$OUT/main-frame-1280"
echo "pictures in $OUT"
