#!/usr/bin/env bash
# Plays every room of every zone with the fight bot, enemies present, and names any room the bot
# is still fighting when the autoplay player's 3-minute budget runs out. The release build's test
# suite does the same from its fixed seed; this plays from another seed, or only the rooms named
# (about 8 s for all of them in the release build).
#   scripts/bot-rooms.sh [--seed N] [KEY,KEY,...]
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: $0 [--seed N] [KEY,KEY,...]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --seed)
      [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "--seed needs a whole number, not '${2:-}'" >&2; exit 2; }
      export VORLASH_SEED="$2"
      shift 2
      ;;
    -*) usage ;;
    *)
      [ -z "${VORLASH_ROOMS:-}" ] || usage
      export VORLASH_ROOMS="$1"
      shift
      ;;
  esac
done
test=./build/tests/test_game
[ -x "$test" ] || { echo "no $test: build the release preset first" >&2; exit 2; }
[ -n "${VORLASH_ROOMS:-}" ] || export VORLASH_ALL_ROOMS=1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$test" --gtest_filter='*FightBotRoomsTest.*' > "$out" 2> /dev/null || status=$?
grep -E "rooms:|stuck until" "$out" || true
exit $status
