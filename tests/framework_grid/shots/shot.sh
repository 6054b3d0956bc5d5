#!/usr/bin/env bash
# Writes a picture of a grid of patients with a search typed into a title
# edit as patient-grid.png, on a virtual X server with a wine desktop:
#   shot.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 79 /tmp/kvo-grid-shots "$@"
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/grid_shot.exe" 15000 &
SHOT=$!
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "Patients" "Z:$OUT/patient-grid.bmp" 2500
# The picture program leaves when its window is closed; one that stays is ended.
for _ in $(seq 50); do kill -0 "$SHOT" 2>/dev/null || break; sleep 0.1; done
kill -9 "$SHOT" 2>/dev/null || true
to_png "$OUT/patient-grid"
echo "picture in $OUT"
