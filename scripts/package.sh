#!/usr/bin/env bash
# Installs what is missing, builds the release build and makes the game's Debian package of it:
# build/package/vorlash_VERSION_ARCH.deb. Beside it, screenshots/ holds the pictures the desktop
# metadata shows, to publish under its screenshots address; they are the pictures the picture
# tests keep, taken again here when they are missing or older than the program.
#   bash scripts/package.sh        then: sudo apt-get install ./build/package/vorlash_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)"

metainfo=build/packaging/org.vorlash.Vorlash.metainfo.xml
shots=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$shots" ] || { echo "package.sh: $metainfo names no screenshots" >&2; exit 1; }
stale=0
for shot in $shots; do
  [ build/screens/"$shot" -nt build/app/vorlash ] || stale=1
done
if [ "$stale" = 1 ]; then
  echo "Taking the screenshots (the picture tests)"
  ctest --preset release -R 'BossPictures|ScreensPictureTest' > /dev/null
fi

rm -rf build/package
(cd build && cpack -G DEB > /dev/null)
mkdir -p build/package/screenshots
for shot in $shots; do
  [ -f build/screens/"$shot" ] || { echo "package.sh: no picture test took $shot" >&2; exit 1; }
  cp build/screens/"$shot" build/package/screenshots/
done
rm -rf build/package/_CPack_Packages
ls build/package/vorlash_*.deb
