#!/usr/bin/env bash
# Creates and configures the project-local wine prefix once.
#   null     windows without an X server (tests)
#   desktop  a wine virtual desktop on $DISPLAY (screenshots, manual runs)
#   x11      each window its own X window on $DISPLAY (the road test finds
#            windows by title and types into them as a user does)
set -euo pipefail
MODE="${1:-null}"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
[[ -z "${KVO_WINEPREFIX:-}" ]] && export WINEPREFIX="$ROOT/.wine/$MODE"
STAMP="$WINEPREFIX/.kvo-configured"
# Set apart from the first configuration, so that prefixes made before the
# fonts step get it on their next use.
FONTS_STAMP="$WINEPREFIX/.kvo-fonts-2"
[[ -f "$STAMP" && -f "$FONTS_STAMP" ]] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
(
  for fd in /proc/$BASHPID/fd/*; do
    n=${fd##*/}
    if ((n > 2)); then eval "exec $n>&-" 2>/dev/null || true; fi
  done
  exec </dev/null >/dev/null 2>&1
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [[ -f "$STAMP" && -f "$FONTS_STAMP" ]] && exit 0
  if [[ ! -f "$STAMP" ]]; then
    wineboot -i 9>&-
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f 9>&-
    if [[ "$MODE" == null ]]; then
      wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f 9>&-
    elif [[ "$MODE" == desktop ]]; then
      wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f 9>&-
      wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f 9>&-
    fi
  fi
  # Wine's own fonts (Debian's fonts-wine), the faces a Windows machine has,
  # so that text is measured and drawn as there: the bitmap MS Sans Serif
  # behind "Helv", Courier, System and Fixedsys, Small Fonts and Symbol.
  # This Wine loads fonts from the prefix's Fonts folder, not from its own.
  local_fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$local_fonts"
  for font in sserife.fon coure.fon vgasys.fon vgafix.fon smalle.fon symbol.ttf; do
    if [[ -f "/usr/share/wine/fonts/$font" ]]; then
      cp -f "/usr/share/wine/fonts/$font" "$local_fonts/"
    fi
  done
  # The faces of the old Windows names that this Wine does not map, or maps
  # to a font it does not have, go to the nearest face it has: Courier New
  # to the fixed-pitch Courier, the serif faces to DejaVu Serif.
  subs='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  wine reg add "$subs" /v 'Helv' /d 'MS Sans Serif' /f 9>&-
  wine reg add "$subs" /v 'Courier New' /d 'Courier' /f 9>&-
  wine reg add "$subs" /v 'Modern' /d 'Courier' /f 9>&-
  wine reg add "$subs" /v 'Tms Rmn' /d 'DejaVu Serif' /f 9>&-
  wine reg add "$subs" /v 'Roman' /d 'DejaVu Serif' /f 9>&-
  wineserver -w 9>&-
  touch "$STAMP" "$FONTS_STAMP"
)
