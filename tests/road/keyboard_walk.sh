#!/usr/bin/env bash
# A walk of the program with the keyboard alone, through the system: on a
# virtual X server with a wine desktop at 1024x768, xdotool types into the
# program (KVORS699.EXE /L) on a fresh demo practice. Each step leaves a
# picture in the output folder; at the end the tables show where the typed
# text went. Run it, or source it and call keyboard_walk:
#   keyboard_walk.sh [build folder] [output folder]
#   source tests/road/keyboard_walk.sh; keyboard_walk build /tmp/walk
# It answers 0 when every check held.
set -uo pipefail
KW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

kw_key() { xdotool key --delay 150 "$@"; sleep "${KW_PAUSE:-1.2}"; }
kw_type() { xdotool type --delay 90 "$1"; sleep 0.6; }
kw_shot() { import -window root "$KW_OUT/$1.png"; }
kw_fail() { echo "keyboard walk: $*" >&2; KW_FAILED=1; }

# Starts the program on a new demo practice under $1/DATA.
kw_start() {
  local build="$1" demo="$2"
  mkdir -p "$demo"
  # The desktop prefix throughout, so the tests' prefix stays free.
  export KVO_WINEPREFIX="$KW_ROOT/.wine/desktop"
  "$KW_ROOT/scripts/wine-prefix-init.sh" desktop >/dev/null
  "$KW_ROOT/scripts/wine-run.sh" "$build/bin/KVODATA.EXE" "Z:$demo/DATA" \
    --demo >/dev/null 2>&1 || { kw_fail "no demo practice"; return 1; }
  (cd "$demo" && exec "$KW_ROOT/scripts/wine-run.sh" "$build/bin/KVORS699.EXE" /L DATA >/dev/null 2>&1) &
  KW_PROGRAM=$!
  sleep 12
}

# 1 when the table file holds the text.
kw_table_holds() { grep -aq -- "$2" "$1/DATA/$3.DBF"; }

keyboard_walk() {
  # The program starts from the demo folder: the build folder is made whole.
  local build
  build="$(cd "${1:-$KW_ROOT/build}" && pwd)" || return 1
  KW_OUT="${2:-/tmp/kvo-keyboard-walk}"
  KW_FAILED=0
  mkdir -p "$KW_OUT"
  local xvfb="" demo
  demo="$(mktemp -d /tmp/kvo-walk-demo.XXXXXX)"
  if [[ -z "${DISPLAY:-}" ]]; then
    export DISPLAY=:86
    Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
  fi
  kw_start "$build" "$demo" || return 1
  kw_key Return                       # the start-up's note on the supervisor password
  kw_shot 01-started
  # The log-on list: Enter on no row says so and keeps the list.
  kw_key alt+f g
  kw_key Return
  kw_shot 02-logon-no-selection
  kw_key Return                       # the box; the list is in front again
  kw_shot 03-logon-list-again
  kw_key Down Return                  # the search row's Down: HARTLEY
  kw_key Return                       # the log-on's note: no dial-up set up for the doctor
  kw_shot 04-logged-on
  # A new patient typed with the keyboard only, saved with Alt+S.
  kw_key F2
  kw_type "WALKER"
  kw_key Tab
  kw_type "KEYS"
  kw_shot 05-patient-typed
  kw_key alt+s
  kw_key Return                       # "Incomplete patient information": No, save it
  kw_shot 06-patient-saved
  kw_table_holds "$demo" "WALKER" PATIENT || kw_fail "the typed surname is not in PATIENT"
  kw_table_holds "$demo" "KEYS" PATIENT || kw_fail "the typed first name is not in PATIENT"
  # The side bar from the keyboard: Shift+F6, the arrows and Space.
  kw_key shift+F6
  kw_key Down
  kw_shot 07-side-bar-focus
  kw_key Escape Escape
  # The Options menu opens with its own letter.
  kw_key alt+i
  kw_shot 08-options-menu
  kw_key Escape Escape
  # The M.O.H. Batch window from the File menu, closed with Esc.
  kw_key alt+f b
  kw_shot 09-moh-batch
  kw_key Escape
  kill "$KW_PROGRAM" 2>/dev/null
  wait "$KW_PROGRAM" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$demo"
  echo "keyboard walk: pictures in $KW_OUT"
  return "$KW_FAILED"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  keyboard_walk "$@"
fi
