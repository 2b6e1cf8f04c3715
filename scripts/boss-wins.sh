#!/usr/bin/env bash
# Plays every boss room of worlds 1-4 with the autoplay bot for seeds 1..N (default 10), the hero
# holding a fixed set of perks, and prints how many seeds won each boss fight.
#   scripts/boss-wins.sh [--seeds N] [--jobs J] [--perks LIST] [--rooms "1_10 2_20 ..."]
# Needs a release build (build/app/vorlash).
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=10
jobs=4
perks="MORE_DAMAGE:3,MORE_MAX_HP:3,MORE_ATTACK_SPEED:2,LESS_INCOMING_DAMAGE:2,VAMPIRISM,MULTISHOT"
rooms="1_10 1_20 1_30 1_40 1_50 2_10 2_20 2_30 2_40 2_50 3_10 3_20 3_30 3_40 3_50 4_10 4_20 4_30 4_40 4_50"
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --perks) perks="$2"; shift 2 ;;
    --rooms) rooms="$2"; shift 2 ;;
    *) echo "usage: $0 [--seeds N] [--jobs J] [--perks LIST] [--rooms \"KEY ...\"]" >&2; exit 2 ;;
  esac
done

game=./build/app/vorlash
[ -x "$game" ] || { echo "no $game: build the release preset first" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One fight: its own scratch save, the room as the run's first, one run.
fight() {
  local room=$1 seed=$2 dir="$out/$1-$2"
  mkdir -p "$dir"
  "$game" --headless --bot --bot-fresh --remote-config "" --data-dir "$dir" --room "$room" --seed "$seed" \
    --perks "$perks" --balance "$dir/balance.jsonl" > /dev/null 2>&1 || true
  local result
  result=$(head -n 1 "$dir/balance.jsonl" 2> /dev/null | sed -n 's/.*"result":"\([a-z]*\)".*/\1/p')
  echo "$room $seed ${result:-failed}" > "$out/$room-$seed.result"
}
export -f fight
export game out perks

for room in $rooms; do
  for seed in $(seq 1 "$seeds"); do echo "$room $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'fight "$0" "$1"'

echo "perks: $perks"
all=0
for room in $rooms; do
  won=$(cat "$out/$room"-*.result | grep -c ' won$' || true)
  lost=$(cat "$out/$room"-*.result | grep -c ' lost$' || true)
  other=$((seeds - won - lost))
  printf '%-5s won %2d  lost %2d  other %2d\n' "$room" "$won" "$lost" "$other"
  [ "$won" -gt 0 ] || all=1
done
exit $all
