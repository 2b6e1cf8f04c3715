#!/usr/bin/env bash
# Builds the save reader's fuzz target with clang and libFuzzer and feeds it a fixed number of
# inputs grown from fuzz/seeds with a fixed seed, so the same run repeats everywhere. Then the
# game itself plays saves the loader accepts: some of what the fuzzer grew, and saves grown from
# the seeds with their numbers at the edges (build-fuzz/fuzz/save_mutations). Each is the save of
# a headless run of a few hundred ticks in the sanitizer build, which must end cleanly.
#   bash scripts/fuzz.sh [RUNS] [SEED] [PLAYS]     defaults: 20000 inputs, seed 1, 48 saves played
# New inputs and any crashing one go to a scratch folder; the seeds are never written to. A crash
# is kept as build-fuzz/crash-* for replaying: build-fuzz/fuzz/save_reader_fuzz FILE; a save the
# game failed on as build-fuzz/played-*.sav, to play again with --data-dir.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000}
seed=${2:-1}
plays=${3:-48}
for value in "$runs" "$seed" "$plays"; do
  case "$value" in
    '' | *[!0-9]*)
      echo "fuzz.sh: '$value' is not a whole number (usage: fuzz.sh [RUNS] [SEED] [PLAYS])" >&2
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

# --- The game plays accepted saves ---
cmake --preset sanitize > /dev/null
cmake --build --preset sanitize -j "$(nproc)" --target vorlash
game=build-sanitize/app/vorlash
saves="$corpus/played"
mkdir -p "$saves"
# Half grown by the fuzzer (those the loader takes, as --dump-save judges), half at the edges.
taken=0
for file in "$corpus"/*; do
  [[ -f $file && $taken -lt $((plays / 2)) ]] || continue
  if "$game" --dump-save "$file" > /dev/null 2>&1; then
    cp "$file" "$saves/fuzzed_$taken.sav"
    taken=$((taken + 1))
  fi
done
build-fuzz/fuzz/save_mutations "$saves" $((plays - taken)) "$seed" fuzz/seeds/*.sav

play_one() {
  local save=$1 dir
  dir=$(mktemp -d)
  cp "$save" "$dir/save.sav"
  local status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 timeout -s KILL 300 \
    "$game" --headless --seed 1 --frames 300 --data-dir "$dir" > "$dir/log" 2>&1 || status=$?
  if [[ $status -ne 0 ]] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$dir/log"; then
    cp "$save" "build-fuzz/played-$(basename "$save")"
    tail -30 "$dir/log"
    echo "fuzz.sh: the game failed (status $status) on the save kept as build-fuzz/played-$(basename "$save")"
    rm -rf "$dir"
    return 1
  fi
  rm -rf "$dir"
}
export -f play_one
export game
if ! find "$saves" -name '*.sav' -print0 | xargs -0 -n 1 -P "$(nproc)" bash -c 'play_one "$0"'; then
  echo "fuzz.sh: the game failed on an accepted save (above)" >&2
  exit 1
fi
echo "fuzz.sh: the game played $(find "$saves" -name '*.sav' | wc -l) accepted saves ($taken grown by the fuzzer) cleanly"
