#!/usr/bin/env bash
# Builds the program and starts it: bash scripts/run.sh [PORT] [ARGUMENTS...]
# PORT is "COMn" or a device path such as /dev/ttyUSB0. Without a port the program talks to the
# device simulator (a protocol-2 drive on a pseudo-terminal); when the program ends, the port
# setting it had before is put back, unless a port was chosen in Setup > COM port meanwhile.
# Further arguments go to the program (a data file, -debug). Only the program, the simulator
# and what they need are built; bash scripts/build.sh builds everything, the tests included.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
        && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "quorivanth needs a display: no X11 or Wayland display is set (DISPLAY is empty)." >&2
    exit 1
fi

bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)" --target quorivanth devsimTool qvnUserLevelFile
program="$build/KQ_Exe/quorivanth"
simulator="$build/tools/bin/devsim"
options="$build/KQ_Ini/quorivanthOpt.ini"
if [ ! -x "$program" ]; then
    echo "The build did not produce $program." >&2
    exit 1
fi

# The value of [Comm] ComPort in the option file (empty when there is none).
read_port() {
    awk -F= '
        /^[ \t]*\[/ { comm = (tolower($0) ~ /^[ \t]*\[comm\][ \t]*$/) ; next }
        comm && tolower($1) ~ /^[ \t]*comport[ \t]*$/ { sub(/^[^=]*=[ \t]*/, ""); print; exit }
    ' "$options" 2>/dev/null || true
}

# Sets [Comm] ComPort, keeping every other line; written whole, then renamed.
write_port() {
    local value="$1" temporary
    temporary="$(mktemp "$options.XXXXXX")"
    awk -v value="$value" '
        /^[ \t]*\[/ {
            if (comm && !done) { print "ComPort=" value; done = 1 }
            comm = (tolower($0) ~ /^[ \t]*\[comm\][ \t]*$/)
            print; next
        }
        comm && !done && tolower($0) ~ /^[ \t]*comport[ \t]*=/ {
            print "ComPort=" value; done = 1; next
        }
        { print }
        END {
            if (!done) {
                if (!comm) print "[Comm]"
                print "ComPort=" value
            }
        }
    ' "$options" > "$temporary" && mv "$temporary" "$options"
}

# The setting of a device path: COMn as the program maps ports.
port_setting() {
    local path="$1" n
    case "$path" in
        COM[0-9]*) echo "$path" ;;
        /dev/ttyS[0-9]*) n="${path#/dev/ttyS}"; echo "COM$((n + 1))" ;;
        /dev/ttyUSB[0-9]*) n="${path#/dev/ttyUSB}"; echo "COM$((n + 33))" ;;
        /dev/ttyACM[0-9]*) n="${path#/dev/ttyACM}"; echo "COM$((n + 65))" ;;
        /dev/pts/[0-9]*) n="${path#/dev/pts/}"; echo "COM$((n + 128))" ;;
        *) echo "" ;;
    esac
}

if [ $# -gt 0 ] && { [[ "$1" =~ ^COM[0-9]+$ ]] || [[ "$1" == /dev/* ]]; }; then
    setting="$(port_setting "$1")"
    if [ -z "$setting" ]; then
        echo "$1 is no serial port the program can name (COM1 to COM255)." >&2
        exit 1
    fi
    shift
    write_port "$setting"
    exec "$program" "$@"
fi

previous="$(read_port)"
written=""
output="$(mktemp)"
# An article of the shipped device catalogue, so reading it raises no warning.
"$simulator" --article 047.80.3115A > "$output" &
simulator_pid=$!
restore() {
    kill "$simulator_pid" 2>/dev/null || true
    wait "$simulator_pid" 2>/dev/null || true
    # a port the user chose while the program ran stays
    if [ -n "$written" ] && [ "$(read_port)" = "$written" ]; then
        write_port "$previous"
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
setting="$(port_setting "$pty")"
if [ -z "$setting" ] || [ "${setting#COM}" -gt 255 ]; then
    echo "The device simulator did not start on a pseudo-terminal the program can name." >&2
    exit 1
fi
echo "Device simulator: a protocol-2 drive on $pty ($setting)."
write_port "$setting"
written="$setting"
"$program" "$@"
