#!/usr/bin/env bash
# A newcomer's first zone: plays zone 1 with the novice bot from a fresh save (no talents) for seeds
# 1..N (default 20), each seed in its own process as a new player's first game, and prints per
# seed the rooms cleared, the result and the room the run ended in, then how many seeds got
# through the first four rooms and how many beat the boss. With the novice on zone 1 it exits 1
# unless at least half get through four rooms and at least one beats the boss; other skills or
# zones are only printed, to compare.
#   scripts/novice-zone.sh [--seeds N] [--jobs J] [--skill novice|skilled] [--zone Z]
# Needs a release build (build/app/vorlash); 20 seeds take a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=20
jobs=4
skill=novice
zone=1
usage() {
  echo "usage: $0 [--seeds N] [--jobs J] [--skill novice|skilled] [--zone Z]" >&2
  exit 2
}
number() { [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "$1 needs a whole number above 0, not '${2:-}'" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) number "$1" "${2:-}"; seeds="$2"; shift 2 ;;
    --jobs) number "$1" "${2:-}"; jobs="$2"; shift 2 ;;
    --skill) skill="${2:-}"; shift 2 ;;
    --zone) number "$1" "${2:-}"; zone="$2"; shift 2 ;;
    *) usage ;;
  esac
done
case "$skill" in novice | skilled) ;; *) echo "--skill needs novice or skilled, not '$skill'" >&2; exit 2 ;; esac

game=./build/app/vorlash
[ -x "$game" ] || { echo "no $game: build the release preset first" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One seed: its own scratch save and process, so nothing of one run carries into another.
play() {
  local seed=$1 dir="$out/$1"
  mkdir -p "$dir"
  "$game" --headless --bot --bot-fresh --bot-skill "$skill" --remote-config "" --data-dir "$dir" --zone "$zone" \
    --seed "$seed" --verbose --balance "$dir/balance.jsonl" > "$dir/log.txt" 2>&1 || true
  local line rooms result room
  line=$(head -n 1 "$dir/balance.jsonl" 2> /dev/null || true)
  rooms=$(sed -n 's/.*"rooms_cleared":\([0-9]*\).*/\1/p' <<< "$line")
  result=$(sed -n 's/.*"result":"\([a-z]*\)".*/\1/p' <<< "$line")
  room=$(sed -n 's/.*BOT: run 1 [a-z]* in room \([^:]*\):.*/\1/p' "$dir/log.txt" | head -n 1)
  echo "$seed ${rooms:-0} ${result:-failed} ${room:--}" > "$dir/result"
}
export -f play
export game out skill zone

seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c 'play {}'

echo "zone $zone, $skill bot, no talents, seeds 1-$seeds"
printf '%5s  %5s  %-9s  %s\n' seed rooms result "ended in"
through=0
won=0
for seed in $(seq 1 "$seeds"); do
  read -r s rooms result room < "$out/$seed/result"
  printf '%5s  %5s  %-9s  %s\n' "$s" "$rooms" "$result" "$room"
  [ "$rooms" -ge 4 ] && through=$((through + 1))
  [ "$result" = won ] && won=$((won + 1))
done
echo "first four rooms cleared: $through of $seeds"
echo "boss beaten (zone won):   $won of $seeds"
if [ "$skill" = novice ] && [ "$zone" = 1 ]; then
  [ $((2 * through)) -ge "$seeds" ] && [ "$won" -ge 1 ] || { echo "a newcomer's first zone is too hard" >&2; exit 1; }
fi
