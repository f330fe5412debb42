#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (run as root). Skips what is there.
set -euo pipefail
pkgs=(cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev qt6-svg-dev libgl-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev poppler-utils xdg-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
