#!/usr/bin/env bash
# Pictures of the Recurring Appointment window of a demo appointment and of
# a demo patient's schedule list inside the program's main frame, on a virtual X server with a wine desktop:
#   recurring.sh [build folder] [output folder]
# Each picture is the window a disabled RecurringShowOnScreen test of
# test_app_schedule.exe keeps on screen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../framework_ui/shots/desktop.sh" 96 /tmp/kvo-recurring-shots "$@"
shoot() {  # shoot <test name> <window title> <picture name>
  KVO_DOC_SHOW_MS=12000 "$ROOT/scripts/wine-run.sh" "$BUILD/bin/test_app_schedule.exe" \
    --gtest_also_run_disabled_tests --gtest_filter="RecurringShowOnScreen.DISABLED_$1" >/dev/null &
  local test=$!
  "$ROOT/scripts/wine-run.sh" "$BUILD/bin/screen_shot.exe" "$2" "Z:$OUT/$3.bmp" 3000
  for _ in $(seq 50); do kill -0 "$test" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$test" 2>/dev/null || true
  to_png "$OUT/$3"
}
shoot RecurringAppointment "KVO recurring" recurring-appointment
shoot PatientScheduleList "KVO schedule list" patient-schedule-list
echo "pictures in $OUT"
