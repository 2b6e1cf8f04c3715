#!/usr/bin/env bash
# Checks the game's Debian package as it would be installed: Debian's own validators over the
# files inside it (desktop-file-validate, appstreamcli, lintian), and that its names and versions
# agree with one another. Any error or warning fails; lintian's informational notes are shown.
#   bash tests/package/check_package.sh build/package/vorlash_VERSION_ARCH.deb
set -euo pipefail
deb=${1:?usage: check_package.sh PACKAGE.deb}
[ -f "$deb" ] || { echo "check_package.sh: no package $deb (bash scripts/package.sh makes it)" >&2; exit 2; }
for tool in desktop-file-validate appstreamcli lintian dpkg-parsechangelog; do
  command -v "$tool" > /dev/null || { echo "check_package.sh: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
failed=0
fail() {
  echo "package check: FAILED: $*" >&2
  failed=1
}

id=org.vorlash.Vorlash
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
for f in "$desktop" "$metainfo" "$root/usr/games/vorlash" "$root/usr/share/man/man6/vorlash.6.gz" \
  "$root/usr/share/doc/vorlash/copyright" "$root/usr/share/doc/vorlash/changelog.gz"; do
  [ -f "$f" ] || fail "the package holds no ${f#"$root"}"
done

echo "desktop-file-validate:"
# It prints nothing for a sound file, and hints as well as errors otherwise.
if ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
  echo "$report"
  fail "desktop-file-validate"
else
  echo "  no findings"
fi

echo "appstreamcli validate-tree (the metainfo with its desktop file):"
if ! appstreamcli validate-tree --no-net --explain "$root" | sed 's/^/  /'; then
  fail "appstreamcli validate-tree"
fi

echo "lintian:"
# Run by root it says so on stderr: that is lintian about itself, not a finding.
if ! lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) |
  sed 's/^/  /'; then
  fail "lintian"
fi

# The launcher's icon at every size the theme has folders for, and scalable.
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$id" ] || fail "the launcher's icon is '$icon', not $id"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
  elif ! file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA"; then
    fail "the ${size}x${size} icon is $(file -b "$png")"
  fi
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
grep -q "^Exec=vorlash$" "$desktop" || fail "the launcher does not start vorlash from the PATH"

# One version everywhere: the package's, the changelog's newest entry and the newest release.
version=$(dpkg-deb -f "$deb" Version)
changelog=$root/changelog
zcat "$root/usr/share/doc/vorlash/changelog.gz" > "$changelog"
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not $version"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', the package $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libcurl4; do
  [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
    fail "Depends lacks $lib: $depends"
done

# Each screenshot the metainfo shows is a picture the tests took, gathered beside the package.
shots=$(dirname "$deb")/screenshots
for shot in $(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo"); do
  [ -f "$shots/$shot" ] || fail "the screenshot $shot is not in $shots"
  file "$shots/$shot" | grep -q "PNG image data" || fail "the screenshot $shot is not a PNG"
done

if [ "$failed" = 1 ]; then exit 1; fi
echo "package check: $(basename "$deb") passed"
