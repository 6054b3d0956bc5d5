# Sourced by the shot scripts: ROOT is the repository, BUILD and OUT the
# build and output folders (arguments 1 and 2, OUT defaulting to the given
# folder under /tmp). Without a display a virtual X server is started on the
# given number (stopped when the script ends); wine then runs with the
# project's desktop prefix.  source desktop.sh <display number> <default out> "$@"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
SHOTS="$ROOT/tests/framework_ui/shots"
BUILD="${3:-$ROOT/build}"
OUT="${4:-$2}"
mkdir -p "$OUT"
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=":$1"
  Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
  XVFB=$!
  trap 'kill $XVFB' EXIT
  sleep 1
fi
export KVO_WINEPREFIX="$ROOT/.wine/desktop"
"$ROOT/scripts/wine-prefix-init.sh" desktop

# Turns a BMP the shot programs wrote into PNG and removes the BMP.
to_png() {
  python3 "$SHOTS/bmp2png.py" "$1.bmp" "$1.png"
  rm -f "$1.bmp"
}
