#!/usr/bin/env bash
# Writes a picture of the main program (KVORS699.EXE /L) on the demo practice
# with its File menu and the Lists sub-menu dropped down, as main-frame.png,
# on a virtual X server with a wine desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 84 /tmp/kvo-shell-shots "$@"
DEMO="$(mktemp -d /tmp/kvo-shell-demo.XXXXXX)"
trap 'rm -rf "$DEMO"; [[ -n "${XVFB:-}" ]] && kill "$XVFB" 2>/dev/null || true' EXIT
KVO_WINEPREFIX="$ROOT/.wine/null" "$ROOT/scripts/wine-run.sh" "$BUILD/bin/KVODATA.EXE" "Z:$DEMO/DATA" --demo >/dev/null
(cd "$DEMO" && exec "$ROOT/scripts/wine-run.sh" "$BUILD/bin/KVORS699.EXE" /L DATA) &
PROGRAM=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/frame_shot.exe" "Z:$OUT/main-frame.bmp"
# The program leaves when its frame is closed; a frame that stays is ended.
for _ in $(seq 50); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
kill -9 "$PROGRAM" 2>/dev/null || true
to_png "$OUT/main-frame"
echo "picture in $OUT"
