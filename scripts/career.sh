#!/usr/bin/env bash
# The progression curve: the campaign bot plays careers from a first start (the terms, the
# tutorial, then the furthest zone reached each run) for seeds 1..N, each in its own process and
# save, and prints the table zone | careers that cleared it | median runs to clear | median player
# level then (both medians over the careers that cleared it), then the targets: every zone of
# worlds 1-4 cleared by 8 of 10 careers, no zone taking more than three times the runs of the one
# before it, world 1 cleared within 15 runs by the median career. Exits 1 when one is missed.
#   scripts/career.sh [--careers N] [--runs R] [--jobs J] [--keep DIR] [-- FLAGS...]
# FLAGS go to every career (default: --bot-revive always --bot-powers when-hurt --bot-talents
# always, as a player takes a revive, uses a power when hurt and spends the gold on talents;
# --bot-perks random, --campaign-zone retry-lost, --bot-talents save-for-3, ...).
# Needs a release build (build/app/vorlash); a career of 150 runs takes under a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

careers=10
runs=150
jobs=4
keep=
usage() {
  echo "usage: $0 [--careers N] [--runs R] [--jobs J] [--keep DIR] [-- FLAGS...]" >&2
  exit 2
}
number() { [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "$1 needs a whole number above 0, not '${2:-}'" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --careers) number "$1" "${2:-}"; careers="$2"; shift 2 ;;
    --runs) number "$1" "${2:-}"; runs="$2"; shift 2 ;;
    --jobs) number "$1" "${2:-}"; jobs="$2"; shift 2 ;;
    --keep) [ -n "${2:-}" ] || usage; keep="$2"; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
flags="${*:---bot-revive always --bot-powers when-hurt --bot-talents always}"

game=./build/app/vorlash
[ -x "$game" ] || { echo "no $game: build the release preset first" >&2; exit 2; }
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  out=$keep
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

career() {
  local seed=$1 dir="$out/$1"
  rm -rf "$dir"
  mkdir -p "$dir/data"
  local start=$SECONDS
  # shellcheck disable=SC2086
  "$game" --headless --bot --campaign "$runs" --seed "$seed" --remote-config "" --data-dir "$dir/data" \
    --career "$dir/career.jsonl" --verbose $flags > "$dir/log.txt" 2>&1 || echo "seed $seed: status $?" >&2
  echo "$((SECONDS - start))" > "$dir/seconds"
}
export -f career
export game out runs flags

start=$SECONDS
seq 1 "$careers" | xargs -P "$jobs" -I{} bash -c 'career {}'

python3 - "$out" "$careers" "$runs" "$((SECONDS - start))" << 'EOF'
import json, statistics, sys
from pathlib import Path

out, careers, runs, wall = Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
summaries = []
for seed in range(1, careers + 1):
    lines = (out / str(seed) / "career.jsonl").read_text().splitlines() if (out / str(seed) / "career.jsonl").exists() else []
    summaries.append(json.loads(lines[-1]) if lines else {"zones": [], "worlds": [], "furthest_zone": 0})
seconds = [int((out / str(s) / "seconds").read_text()) for s in range(1, careers + 1)]

def median(v):
    return statistics.median(v) if v else None

print(f"{careers} careers of {runs} runs (seeds 1-{careers}); {wall} s in all, "
      f"a career {min(seconds)}-{max(seconds)} s")
print(f"{'zone':>5} | {'cleared by':>10} | {'median runs':>11} | {'median level':>12}")
rows = {}
for zone in range(1, 21):
    cleared = [z for s in summaries for z in s["zones"] if z["zone"] == zone and z["runs_to_clear"] is not None]
    runs_to = median([z["runs_to_clear"] for z in cleared])
    level = median([z["player_level"] for z in cleared])
    rows[zone] = (len(cleared), runs_to)
    fmt = lambda v: "-" if v is None else f"{v:g}"
    print(f"{zone:>5} | {len(cleared):>10} | {fmt(runs_to):>11} | {fmt(level):>12}")
print("furthest zone per career:", " ".join(str(s["furthest_zone"]) for s in summaries))
for key, label in (("talents_bought", "talents bought"), ("crystals_spent", "crystals spent"),
                   ("waited_for_lives", "seconds waited for lives")):
    print(f"median {label}: {median([s.get(key, 0) for s in summaries])}")

missed = []
need = -(-careers * 8 // 10)
for zone, (count, _) in rows.items():
    if count < need:
        missed.append(f"zone {zone} cleared by {count} of {careers} careers (needs {need})")
for zone in range(2, 21):
    before, now = rows[zone - 1][1], rows[zone][1]
    if before is not None and now is not None and now > 3 * before:
        missed.append(f"zone {zone} takes {now:g} runs, more than three times zone {zone - 1}'s {before:g}")
world1 = rows[5][1]
if world1 is None or world1 > 15:
    missed.append(f"world 1 cleared in {'no' if world1 is None else f'{world1:g}'} runs by the median career (at most 15)")
for m in missed:
    print("missed:", m)
print("targets met" if not missed else f"{len(missed)} targets missed")
sys.exit(1 if missed else 0)
EOF
