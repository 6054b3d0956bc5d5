#!/usr/bin/env bash
# Builds the program and starts it under wine on the demo practice. On a
# machine without a display it runs on a virtual X server.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build -j "$(nproc)"

DEMO="$ROOT/build/demo"
if [[ -x build/bin/KVODATA.EXE && ! -d "$DEMO/DATA" ]]; then
  mkdir -p "$DEMO"
  KVO_WINEPREFIX="$ROOT/.wine/null" scripts/wine-run.sh build/bin/KVODATA.EXE "$DEMO/DATA" --demo
fi

if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:77
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  echo "run: no display; the program runs on the virtual X server $DISPLAY"
  sleep 1
fi
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
scripts/wine-prefix-init.sh desktop
mkdir -p "$DEMO"
cd "$DEMO"
exec "$ROOT/scripts/wine-run.sh" "$ROOT/build/bin/KVORS699.EXE" /L DATA "$@"
