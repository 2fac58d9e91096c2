#!/usr/bin/env bash
# Builds the program and starts it. Arguments go to the program.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"

bash "$top/scripts/build.sh"
program="$build/KQ_Exe/quorivanth"
if [ ! -x "$program" ]; then
    echo "The libraries are built; the program itself (main window) is not there yet."
    exit 0
fi
exec "$program" "$@"
