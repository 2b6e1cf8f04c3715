#!/usr/bin/env bash
# Builds the save reader's fuzz target with clang and libFuzzer and feeds it a fixed number of
# inputs grown from fuzz/seeds with a fixed seed, so the same run repeats everywhere.
#   bash scripts/fuzz.sh [RUNS] [SEED]     defaults: 20000 inputs, seed 1
# New inputs and any crashing one go to a scratch folder; the seeds are never written to. A crash
# is kept as build-fuzz/crash-* for replaying: build-fuzz/fuzz/save_reader_fuzz FILE
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000}
seed=${2:-1}
for value in "$runs" "$seed"; do
  case "$value" in
    '' | *[!0-9]*)
      echo "fuzz.sh: '$value' is not a whole number (usage: fuzz.sh [RUNS] [SEED])" >&2
      exit 2
      ;;
  esac
done

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
if ! build-fuzz/fuzz/save_reader_fuzz -runs="$runs" -seed="$seed" -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ "$corpus" fuzz/seeds > "$corpus/log" 2>&1; then
  cat "$corpus/log" >&2
  echo "fuzz.sh: the save reader failed on an input; see build-fuzz/crash-* above" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$corpus/log" || true
