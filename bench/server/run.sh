#!/usr/bin/env bash
# Builds and runs the server benchmark under Wine against a throwaway
# server: bench/server/run.sh [rows]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${KVO_BUILD:-$ROOT/build}"
cmake --build "$BUILD" --target bench_server >/dev/null
STATE="$(mktemp -d)"
trap '"$ROOT/scripts/pg-server.sh" stop "$STATE"; rm -rf "$STATE"' EXIT
"$ROOT/scripts/pg-server.sh" start "$STATE" >/dev/null
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/bench_server.exe" "$(cat "$STATE/connection")" "$@"
