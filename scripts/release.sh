#!/usr/bin/env bash
# Makes dist/retinue-<version>-win64.zip: retinue.asi, the install text and the licence.
# The tests run first, so the .asi in the zip is the one they have just checked under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/test.sh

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
