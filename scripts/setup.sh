#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when any is missing
# (fonts-noto-cjk: the Japanese and Chinese texts; qt6-translations-l10n: Qt's own dialogs and
# buttons in the program's language).
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev
          qt6-base-dev qt6-serialport-dev qt6-charts-dev
          poppler-utils fonts-liberation fonts-noto-cjk qt6-translations-l10n)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
