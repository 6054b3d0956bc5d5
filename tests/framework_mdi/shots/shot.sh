#!/usr/bin/env bash
# Writes a picture of the main program's MDI frame with its two document
# windows (KVORS699.EXE) as mdi-frame.png, on a virtual X server with a wine
# desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 80 /tmp/kvo-mdi-shots "$@"
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/KVORS699.EXE" &
PROGRAM=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO" "Z:$OUT/mdi-frame.bmp"
# The program leaves when its frame is closed; a frame that stays is ended.
for _ in $(seq 50); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
kill -9 "$PROGRAM" 2>/dev/null || true
to_png "$OUT/mdi-frame"
echo "picture in $OUT"
