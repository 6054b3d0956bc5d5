#!/usr/bin/env bash
# Builds everything (Windows build under MinGW, native build with sanitizers)
# and runs every test: the Windows tests under wine, the native ones directly.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
JOBS="$(nproc)"

scripts/setup.sh
scripts/wine-prefix-init.sh null

cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build -j "$JOBS"
cmake -S . -B build-native -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVO_SANITIZE=ON >/dev/null
cmake --build build-native -j "$JOBS"

status=0
passed=0
failed=0
run_ctest() {
  local dir="$1" log
  log="$(mktemp)"
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure 2>&1 | tee "$log" || status=1
  local line
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)"
  if [[ -n "$line" ]]; then
    local f t
    f="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")"
    t="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")"
    passed=$((passed + t - f))
    failed=$((failed + f))
  fi
  rm -f "$log"
}
echo "== native tests"
run_ctest build-native
echo "== Windows tests (wine)"
run_ctest build
echo "ctest: $passed passed, $failed failed"
((failed == 0)) || status=1
exit "$status"
