#!/usr/bin/env bash
# Builds the program and starts it: bash scripts/run.sh [PORT] [ARGUMENTS...]
# PORT is "COMn" or a device path such as /dev/ttyUSB0. Without a port the program talks to the
# device simulator (a protocol-2 drive on a pseudo-terminal); when the program ends, the port
# setting it had before is put back, unless a port was chosen in Setup > COM port meanwhile.
# Further arguments go to the program (a data file, -debug). Only the program, the simulator
# and what they need are built; bash scripts/build.sh builds everything, the tests included.
# QVN_USER_LEVEL=10 or 11 builds and starts the service program; without it, or with 9, the
# users' program is built (the build directory follows the level of each run).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
        && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "quorivanth needs a display: no X11 or Wayland display is set (DISPLAY is empty)." >&2
    exit 1
fi

bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -G Ninja -DQVN_USER_LEVEL="${QVN_USER_LEVEL:-9}"
cmake --build "$build" -j "$(nproc)" --target quorivanth devsimTool qvnUserLevelFile optportTool
program="$build/KQ_Exe/quorivanth"
simulator="$build/tools/bin/devsim"
# reads and writes [Comm] ComPort with the program's own port names and option file
optport="$build/tools/bin/optport"
options="$build/KQ_Ini/quorivanthOpt.ini"
if [ ! -x "$program" ]; then
    echo "The build did not produce $program." >&2
    exit 1
fi

if [ $# -gt 0 ] && { [[ "$1" =~ ^COM[0-9]+$ ]] || [[ "$1" == /dev/* ]]; }; then
    "$optport" "$options" set "$1" > /dev/null
    shift
    exec "$program" "$@"
fi

previous=""
written=""
output="$(mktemp)"
# An article of the shipped device catalogue, so reading it raises no warning.
"$simulator" --article 047.80.7113A > "$output" &
simulator_pid=$!
restore() {
    kill "$simulator_pid" 2>/dev/null || true
    wait "$simulator_pid" 2>/dev/null || true
    # a port the user chose while the program ran stays
    if [ -n "$written" ]; then
        "$optport" "$options" restore "$written" "$previous" || true
    fi
    rm -f "$output"
}
trap restore EXIT
for _ in $(seq 50); do
    [ -s "$output" ] && break
    kill -0 "$simulator_pid" 2>/dev/null || break
    sleep 0.1
done
pty="$(head -n 1 "$output")"
if [ -z "$pty" ] || ! previous="$("$optport" "$options" set "$pty")"; then
    echo "The device simulator did not start on a pseudo-terminal the program can name." >&2
    exit 1
fi
written="$("$optport" "$options" get)"
echo "Device simulator: a protocol-2 drive on $pty ($written)."
"$program" "$@"
