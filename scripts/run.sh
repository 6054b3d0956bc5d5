#!/usr/bin/env bash
# Builds the program and starts it under wine on the demo practice through
# the launcher KVO.EXE, as the users do: the launcher starts the newest main
# program of the program folder with "/L" and its own command line (the
# switches given, then the data directory): `scripts/run.sh /C` starts it
# in client/server mode. On a machine without a display it runs on a
# virtual X server, which is stopped again when the program ends.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
scripts/setup.sh
if [[ ! -f build/bin/KVORS699.EXE ]]; then
  echo "run: the first build of the program takes some minutes; its progress follows."
fi
cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
# Only what the program needs: the program, its libraries (the client
# library of /C too, the laboratory plug-ins) and the data directory tool; the tests and benchmarks
# are left alone. The build shows its own progress.
cmake --build build -j "$(nproc)" --target KVO KVORS699 KVOR1699 KVOR2630 KVOR3600 KVOR6630 KVODATA KVOL0699 KVOL1699 KVOCPY00

DEMO="$ROOT/build/demo"
if [[ ! -d "$DEMO/DATA" ]]; then
  mkdir -p "$DEMO"
  KVO_WINEPREFIX="$ROOT/.wine/null" scripts/wine-run.sh build/bin/KVODATA.EXE "$DEMO/DATA" --demo
fi

XVFB=""
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=:77
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill "$XVFB" 2>/dev/null || true' EXIT
  echo "run: no display; the program runs on the virtual X server $DISPLAY"
  sleep 1
fi
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
scripts/wine-prefix-init.sh desktop
# The demo's workstation is the practice's communications station: its
# private KVO.INI beside the program says so, and the received files in the
# inbox are processed while it runs. The programs are linked into a folder of
# their own so that this KVO.INI is not the one the tests find. The launcher
# looks for the main program in its current directory and hands over at
# once; the script then waits for the program to end.
PROGRAM="$DEMO/PROGRAM"
mkdir -p "$PROGRAM"
for f in build/bin/*.DLL build/bin/KVORS699.EXE build/bin/KVO.EXE build/bin/KVOCPY00.EXE build/bin/KVOUP.KEY; do
  [[ -f "$f" ]] || continue
  ln -f "$f" "$PROGRAM/" 2>/dev/null || cp -f "$f" "$PROGRAM/"
done
# The central server the demo transmits to is the folder SERVER beside the
# data directory, reached without a line (Dialler=Network) as the share's
# drive (Network=Folder, ShareDrive) with the commands of Windows NT; its
# OUT\NT answers the connection test. The station keeps no schedule, so that
# Transmit > Start marks the doctors and transmits at once.
SERVER="$DEMO/SERVER"
for folder in OUT/NT OUT/MSG OUT/CODE IN/MOH IN/LAB IN/OBEC IN/MSG \
  DRS/012345/OUT/MOH DRS/012345/OUT/LAB DRS/012345/OUT/OBEC DRS/012345/OUT/MSG DRS/012345/OUT/CODE; do
  mkdir -p "$SERVER/$folder"
done
[[ -f "$SERVER/OUT/NT/ONLINE.TXT" ]] || printf 'up\r\n' >"$SERVER/OUT/NT/ONLINE.TXT"
[[ -f "$PROGRAM/KVO.INI" ]] ||
  printf '[RAS]\r\nEnableServer=1\r\nScheduleTransmit=0\r\nDialler=Network\r\nNetwork=Folder\r\nShareDrive=K:\\SERVER\r\nOsFlavour=NT\r\n' \
    >"$PROGRAM/KVO.INI"
# The station refuses a data path longer than 12 characters (the server's
# commands carry it): the demo folder is reached as drive K:.
ln -sfn "$DEMO" "$KVO_WINEPREFIX/dosdevices/k:"
cd "$PROGRAM"
"$ROOT/scripts/wine-run.sh" "$PROGRAM/KVO.EXE" "$@" 'K:\DATA'
WINEPREFIX="$KVO_WINEPREFIX" wineserver -w
