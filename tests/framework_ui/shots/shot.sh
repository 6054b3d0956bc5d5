#!/usr/bin/env bash
# Writes pictures of the test form, of a question box and of the calendar to
# a folder (default /tmp/kvo-ui-shots) as ui-controls.png,
# message-question.png and calendar.png, on a virtual X server with a wine
# desktop:  shot.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh" 78 /tmp/kvo-ui-shots "$@"
for pair in form:ui-controls message:message-question calendar:calendar; do
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/ui_shot.exe" "${pair%%:*}" "Z:$OUT/${pair#*:}.bmp"
  to_png "$OUT/${pair#*:}"
done
echo "pictures in $OUT"
