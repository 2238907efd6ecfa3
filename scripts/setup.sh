#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, when it is missing.
#   setup.sh             the Linux build, its tests and the emulated host
#   setup.sh --windows   that, and the Windows build (MinGW-w64) and Wine to run it
#   setup.sh --play      only what building retinue-host needs, to play it (scripts/play.sh)
#   setup.sh --web       the Linux build, and the page: emscripten, the fonts it carries, the three
#                        browser engines its tests drive (Chromium, Firefox ESR, and WebKitGTK's
#                        WebDriver with Xvfb for its window) and the drivers from npm (tests/web,
#                        by its lock file)
# --windows and --web go together: setup.sh --windows --web.
set -euo pipefail
cd "$(dirname "$0")/.."

# CLI11 parses the command line; cairo draws frames to PNG, in the fonts below, and giflib
# writes them as animated GIFs; ncurses is the terminal of interactive play, and tmux drives it
# in the tests; {fmt} and fast_float (header-only) write and read floats; traces are written and
# read compressed with libzstd, liblzma and zlib, and the tests unpack them with the zstd, xz and
# gzip commands
packages=(cmake ninja-build g++ clang clang-format libclang-rt-14-dev libgtest-dev libgmock-dev
          libcli11-dev libboost-context-dev libbenchmark-dev pkgconf libcairo2-dev libncurses-dev tmux
          fonts-dejavu-core fonts-dancingscript libfmt-dev libfast-float-dev libgif-dev
          libzstd-dev liblzma-dev zlib1g-dev zstd xz-utils gzip)
web=no
for arg in "$@"; do
    case $arg in
        # the Windows host writes and reads gzip traces with Debian's MinGW-w64 build of zlib
        --windows) packages+=(g++-mingw-w64-x86-64 wine64 libz-mingw-w64-dev) ;;
        # emscripten's optimiser runs on Debian's node; fonttools and brotli cut the sans face
        # down to WOFF2 on Debian's python3, and the page carries both faces above; WebKit's
        # MiniBrowser draws into a window, on Xvfb's display, which xvfb-run starts with xauth
        --web)
            packages+=(emscripten nodejs python3 fonttools python3-brotli chromium firefox-esr
                       webkit2gtk-driver xvfb xauth)
            # Debian's nodejs comes without npm, another nodejs package may carry its own
            command -v npm >/dev/null || packages+=(npm)
            web=yes
            ;;
        # no clang, test framework, benchmark library, tmux or fonts: retinue-host alone
        --play)
            packages=(cmake ninja-build g++ pkgconf libcli11-dev libfmt-dev libfast-float-dev
                      libboost-context-dev libcairo2-dev libgif-dev libncurses-dev
                      libzstd-dev liblzma-dev zlib1g-dev)
            ;;
        *) echo "setup.sh: unknown option '$arg'" >&2; exit 2 ;;
    esac
done

# the browser drivers, playwright-core for Chromium and puppeteer-core for Firefox, at the
# versions the lock file pins; they download no browser of their own and drive Debian's
npm_packages() {
    [ $web = yes ] || return 0
    [ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/puppeteer-core ] &&
        return 0
    npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >&2
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    npm_packages
    exit 0
fi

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
npm_packages
