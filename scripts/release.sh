#!/usr/bin/env bash
# Makes dist/retinue-<version>-win64.zip: retinue.asi, the install text and the licence.
#   release.sh             runs every test first, so the .asi in the zip is the one they have
#                          just checked under Wine
#   release.sh --no-test   builds the windows preset and packages it, without the tests
set -euo pipefail
cd "$(dirname "$0")/.."

test=yes
for arg in "$@"; do
    case $arg in
        --no-test) test=no ;;
        *) echo "release.sh: unknown option '$arg' (the one option is --no-test)" >&2; exit 2 ;;
    esac
done

if [ $test = yes ]; then
    scripts/test.sh
else
    scripts/setup.sh --windows
    cmake --preset windows >/dev/null
    cmake --build --preset windows
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
name=retinue-$version-win64
stage=build/windows/release/$name
rm -rf "$stage"
mkdir -p "$stage" dist

cp build/windows/retinue.asi "$stage/"
# Windows line ends for the texts
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' packaging/INSTALL.txt >"$stage/INSTALL.txt"
sed -e 's/$/\r/' LICENSE >"$stage/LICENSE.txt"

rm -f "dist/$name.zip"
(cd "$stage" && cmake -E tar cf "$OLDPWD/dist/$name.zip" --format=zip retinue.asi INSTALL.txt LICENSE.txt)
echo "dist/$name.zip"
