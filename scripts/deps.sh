#!/usr/bin/env bash
# Installs what building, playing and testing Vorlash needs on Debian 12 (as root or with sudo).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-league-spartan
  nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev libpng-dev zlib1g-dev libsystemd-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth openbox xdotool mono-mcs mono-runtime dbus dbus-bin python3 python3-dbusmock
  clang libclang-rt-14-dev clang-format clang-tidy
  dpkg-dev file help2man librsvg2-bin desktop-file-utils appstream lintian jq
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
