#!/usr/bin/env bash
# Installs the game's Debian package the way a player does (apt-get install ./vorlash_*.deb, which
# pulls what it depends on), plays the installed game as an ordinary user from a folder that holds
# no checkout, and checks that it wrote into that user's data directory and nowhere else. Then a
# copy of the game built from source, run by the same user from yet another folder, must find the
# same save. Last the package is removed again, and the player's files stay.
# Needs root or sudo; runs one at a time on a machine.
#   bash tests/package/install_package.sh PACKAGE.deb SOURCE_BUILT_VORLASH
set -euo pipefail
deb=$(realpath "${1:?usage: install_package.sh PACKAGE.deb SOURCE_BUILT_VORLASH}")
built=$(realpath "${2:?usage: install_package.sh PACKAGE.deb SOURCE_BUILT_VORLASH}")
if [ "$(id -u)" -ne 0 ]; then exec sudo bash "$0" "$deb" "$built"; fi
for tool in apt-get runuser useradd userdel jq flock; do
  command -v "$tool" > /dev/null || { echo "install test: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done
# Other checkouts on this machine may run the same test: one install at a time.
exec 9> /var/lock/vorlash-install-test.lock
flock 9

player=vorlash-install-test
version=$(dpkg-deb -f "$deb" Version)
installed_before=0
dpkg-query -W -f='${Status}' vorlash 2> /dev/null | grep -q "install ok installed" && installed_before=1
work=$(mktemp -d /tmp/vorlash-install.XXXXXX)
chmod 755 "$work"
apt_quiet=(-y -qq -o DPkg::Lock::Timeout=300)

cleanup() {
  userdel "$player" 2> /dev/null || true
  rm -rf "$work"
  # A game the machine had before keeps the newer build; otherwise it goes again.
  if [ "$installed_before" = 0 ] && dpkg-query -W vorlash > /dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_quiet[@]}" vorlash > /dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
fail() {
  echo "install test: FAILED: $*" >&2
  exit 1
}

userdel "$player" 2> /dev/null || true # left by a run that was killed
useradd --no-create-home --home-dir "$work/home" --shell /bin/sh --user-group "$player"
install -d -o "$player" -g "$player" "$work/home" "$work/play" "$work/elsewhere"
data_home=$work/home/.data # the player's XDG_DATA_HOME

echo "installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install "${apt_quiet[@]}" "$deb" > "$work/apt.log" 2>&1 ||
  fail "apt-get could not install it: $(cat "$work/apt.log")"
[ -x /usr/games/vorlash ] || fail "no /usr/games/vorlash after installing"

# The player's own login environment: nothing of the test's, the game found on the PATH.
as_player() {
  local dir=$1
  shift
  (cd "$dir" && runuser -u "$player" -- env -i HOME="$work/home" XDG_DATA_HOME="$data_home" LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games "$@")
}

found=$(as_player "$work/play" sh -c 'command -v vorlash')
[ "$found" = /usr/games/vorlash ] || fail "the player's PATH finds '$found', not /usr/games/vorlash"
said=$(as_player "$work/play" vorlash --version)
[ "$said" = "vorlash $version" ] || fail "vorlash --version says '$said', the package is $version"
[ -z "$(ls -A "$work/home")" ] || fail "--version wrote into the home folder: $(ls -A "$work/home")"

echo "playing zone 1 for 600 ticks as $player"
as_player "$work/play" vorlash --headless --zone 1 --frames 600 --report r.json > "$work/log" 2>&1 ||
  fail "the installed game failed: $(tail -5 "$work/log")"
report=$work/play/r.json
[ -f "$report" ] || fail "no report in the folder the game was started from"
[ "$(jq .frames "$report")" = 600 ] || fail "the report counts $(jq .frames "$report") ticks, not 600"
[ "$(jq -r .scene_name "$report")" = run ] || fail "the report's scene is $(jq -r .scene_name "$report"), not the run"
[ "$(jq .world.world_to_play "$report")" = 1 ] || fail "the report plays zone $(jq .world.world_to_play "$report")"
[ "$(jq -r .gi.saving "$report")" = on ] || fail "the game did not save: $(jq -r .gi.saving "$report")"
[ -s "$data_home/vorlash/save.sav" ] || fail "no save in \$XDG_DATA_HOME/vorlash"

# Whatever the player's account owns now, wherever it can write: only its data directory, the
# report and the folders the test made.
owned=$( (find "$work" /tmp /var/tmp /dev/shm /run/lock -xdev -user "$player" 2> /dev/null || true) | sort -u)
expected=$(printf '%s\n' "$work/home" "$data_home" "$work/play" "$report" "$work/elsewhere")
stray=$(comm -23 <(echo "$owned" | grep -v "^$data_home/vorlash\(/\|$\)") <(echo "$expected" | sort))
[ -z "$stray" ] || fail "the game wrote outside the player's data directory:"$'\n'"$stray"
# And nothing of the installed package changed.
changed=$(dpkg --verify vorlash || true)
[ -z "$changed" ] || fail "installed files changed: $changed"

# The game built from source, copied elsewhere and run by the same player, plays the same save.
install -m 755 "$built" "$work/elsewhere/vorlash"
as_player "$work/elsewhere" ./vorlash --headless --frames 60 --report "$work/elsewhere/r.json" > "$work/log" 2>&1 ||
  fail "the source build failed: $(tail -5 "$work/log")"
sessions=$(jq .gi.totalSessions "$work/elsewhere/r.json")
[ "$sessions" = 2 ] || fail "the source build counted $sessions sessions, not the installed game's save's second"

echo "removing the package"
if [ "$installed_before" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_quiet[@]}" vorlash > "$work/apt.log" 2>&1 ||
    fail "apt-get could not remove it: $(cat "$work/apt.log")"
  [ ! -e /usr/games/vorlash ] || fail "/usr/games/vorlash is still there after removing the package"
  [ -s "$data_home/vorlash/save.sav" ] || fail "removing the game took the player's save"
else
  echo "(the machine had the game installed before: it keeps this build)"
fi
echo "install test: passed"
