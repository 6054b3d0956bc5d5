#!/usr/bin/env bash
# Runs one of the program's benchmarks with its tables on a throwaway
# server, as a practice in client/server mode has them:
#   bench/server/practice.sh bench_batch|bench_remittance|bench_payments [its arguments]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${KVO_BUILD:-$ROOT/build}"
bench="${1:?bench_batch|bench_remittance|bench_payments}"
shift
cmake --build "$BUILD" --target "$bench" KVODATA KVOR2630 KVOR6630 >/dev/null
STATE="$(mktemp -d)"
trap '"$ROOT/scripts/pg-server.sh" stop "$STATE"; rm -rf "$STATE"' EXIT
"$ROOT/scripts/pg-server.sh" start "$STATE" >/dev/null
"$ROOT/scripts/wine-run.sh" "$BUILD/bin/$bench.exe" "$@" --server "$(cat "$STATE/connection")"
