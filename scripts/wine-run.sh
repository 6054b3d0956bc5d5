#!/usr/bin/env bash
# Runs a Windows program under wine in the project-local prefix. The wine
# server is started with every inherited descriptor closed, so that its
# daemons never hold the caller's pipes open (ctest would wait for them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
MODE=null
[[ "$WINEPREFIX" == */desktop ]] && MODE=desktop
[[ "$WINEPREFIX" == */x11 ]] && MODE=x11
KVO_WINEPREFIX="$WINEPREFIX" "$ROOT/scripts/wine-prefix-init.sh" "$MODE"
(
  for fd in /proc/$BASHPID/fd/*; do
    n=${fd##*/}
    if ((n > 2)); then eval "exec $n>&-" 2>/dev/null || true; fi
  done
  exec </dev/null >/dev/null 2>&1
  exec 9>"$WINEPREFIX.server.lock"
  flock 9
  rc=0
  wineserver -p30 9>&- || rc=$?
  if ((rc == 0)); then wine cmd.exe /c exit 9>&- || true; fi
)
exec wine "$@"
