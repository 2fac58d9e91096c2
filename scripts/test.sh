#!/usr/bin/env bash
# Builds everything and runs every test, the "slow" ones included.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"

bash "$top/scripts/build.sh" "$@"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# Used by a ThreadSanitizer build only; the PDF tests fork pdftotext.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$top/tests/tsan.supp die_after_fork=0}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
