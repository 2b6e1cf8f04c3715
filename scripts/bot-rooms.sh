#!/usr/bin/env bash
# Plays every room of every zone with the fight bot, enemies present, and names any room the bot
# is still fighting when the autoplay player's 3-minute budget runs out. The test suite plays a
# fixed subset of the rooms; this plays them all (about 15 s in the release build).
#   scripts/bot-rooms.sh [KEY,KEY,...]   only the rooms named
set -euo pipefail
cd "$(dirname "$0")/.."
test=./build/tests/test_game
[ -x "$test" ] || { echo "no $test: build the release preset first" >&2; exit 2; }
if [ $# -gt 0 ]; then export VORLASH_ROOMS="$1"; else export VORLASH_ALL_ROOMS=1; fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$test" --gtest_filter='FightBotRoomsTest.*' > "$out" 2> /dev/null || status=$?
grep -E "rooms:|stuck until" "$out" || true
exit $status
