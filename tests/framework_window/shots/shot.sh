#!/usr/bin/env bash
# Writes a picture of the window-core demo (kvo_window_demo: bars, painted
# boxes and the framework's bitmaps) as window-core.png, on a virtual X
# server with a wine desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 79 /tmp/kvo-window-shots "$@"
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/kvo_window_demo.exe" 6000 &
DEMO=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "KVO window core" "Z:$OUT/window-core.bmp"
wait "$DEMO" || true
to_png "$OUT/window-core"
echo "picture in $OUT"
