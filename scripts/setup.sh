#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, when it is missing.
#   setup.sh             the Linux build, its tests and the emulated host
#   setup.sh --windows   that, and the Windows build (MinGW-w64) and Wine to run it
#   setup.sh --play      only what building retinue-host needs, to play it (scripts/play.sh)
set -euo pipefail

# CLI11 parses the command line; cairo draws frames to PNG, in the fonts below, and giflib
# writes them as animated GIFs; ncurses is the terminal of interactive play, and tmux drives it
# in the tests; {fmt} and fast_float (header-only) write and read floats
packages=(cmake ninja-build g++ clang clang-format libclang-rt-14-dev libgtest-dev libgmock-dev
          libcli11-dev libboost-context-dev libbenchmark-dev pkgconf libcairo2-dev libncurses-dev tmux
          fonts-dejavu-core fonts-urw-base35 libfmt-dev libfast-float-dev libgif-dev)
if [ "${1:-}" = --windows ]; then
    packages+=(g++-mingw-w64-x86-64 wine64)
fi
if [ "${1:-}" = --play ]; then
    # no clang, test framework, benchmark library, tmux or fonts: retinue-host alone
    packages=(cmake ninja-build g++ pkgconf libcli11-dev libfmt-dev libfast-float-dev
              libboost-context-dev libcairo2-dev libgif-dev libncurses-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing ${missing[*]} with apt-get; this takes a minute or two" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
