#!/usr/bin/env bash
# The long soak, run by hand: the autoplay player plays 1000 rooms headless (the zones in turn,
# each run from a new save) in the sanitizer build, and the run passes when no sanitizer or leak
# report appears, the save read back after every room, and the peak memory at the last room is
# within 10 % of the peak at room 100, as is the most live heap between rooms of the last 100
# rooms against that of rooms 1 to 100. The sanitizer's quarantine of freed blocks is capped at
# 16 MB so that it has filled by room 100.
# Between rooms (the heap's low point from one room's exit to the next's) the last room has gone
# and the next is not built: what is live then is what the game keeps from room to room, where
# growth would show. At the exit itself the room's own pooled shots and effects are live too
# (some 0.65 kB each, 300 to 1000 objects as the fight went), which are freed with the room; that
# heap is printed beside, not checked, since its most over 100 rooms is that of their busiest fight.
# The record cache holds every room record once read, for the whole process; the program reads
# them all before the first room, and the run fails if the cache changed after that, so that the
# heap of room 1 already holds the cache of room 1000.
#   scripts/soak.sh [ROOMS] [SEED]      (defaults 1000 and 1; VORLASH_SOAK_BUILD picks the build
#                                        folder, default build-sanitize, built here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
rooms=${1:-1000}
seed=${2:-1}
build=${VORLASH_SOAK_BUILD:-build-sanitize}
if [[ $build == build-sanitize ]]; then
  cmake --preset sanitize > /dev/null
  cmake --build --preset sanitize -j 4 --target vorlash
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Strong perks from the start keep the bot clearing rooms rather than timing out in them.
perks=ATTACK_PLUS:30,FIRE_RATE_PLUS:10,LIFE_PLUS:20,TANKER:5,PIERCING_SHOTS,MULTISHOT:3
start=$(date +%s)
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$build/app/vorlash" --headless --bot --bot-fresh --zone 1 --soak-rooms "$rooms" --seed "$seed" \
  --perks "$perks" --data-dir "$work/data" --report "$work/report.json" > "$work/log" 2>&1 || status=$?
seconds=$(($(date +%s) - start))
if grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/log"; then
  echo "soak: FAILED: a sanitizer report (above)"
  exit 1
fi
if [[ $status -ne 0 ]]; then
  tail -20 "$work/log"
  echo "soak: FAILED: vorlash exited with status $status"
  exit 1
fi
python3 - "$work/report.json" "$rooms" "$seconds" << 'PY'
import json, sys
report = json.load(open(sys.argv[1]))
rooms, seconds = int(sys.argv[2]), int(sys.argv[3])
soak = report["soak"]
rss = soak["peak_rss_kb"]
heap = soak["heap_between_kb"]
at_exit = soak["heap_kb"]
early = rss[min(99, len(rss) - 1)]
span = min(100, len(heap))
heap_early, heap_late = max(heap[:span]), max(heap[-span:])
print(f"soak: {soak['rooms']} rooms, {soak['saves_read']} saves read, {report['frames']} ticks, "
      f"{report['time']:.0f} s of game time in {seconds} s")
print(f"soak: peak RSS {early} kB at room {min(100, len(rss))}, {rss[-1]} kB at room {len(rss)} "
      f"({soak['allocator']} allocator)")
print(f"soak: live heap between rooms at most {heap_early} kB in the first {span} rooms, {heap_late} kB in the last {span}")
print(f"soak: live heap at the exits at most {max(at_exit[:span])} kB in the first {span} rooms, "
      f"{max(at_exit[-span:])} kB in the last {span} (with up to {max(soak['objects'])} objects)")
print(f"soak: {soak['records'][-1]} records cached, {soak['rooms_prefetched']} room records read up front")
problems = []
if soak["rooms"] != rooms: problems.append(f"{soak['rooms']} rooms played, not {rooms}")
if soak["saves_read"] != rooms: problems.append(f"only {soak['saves_read']} saves read back")
if soak["failure"]: problems.append(soak["failure"])
records = soak["records"]
if soak["rooms_prefetched"] is None: problems.append("the room records were not all loaded before the end")
elif records[0] != records[-1]:
    problems.append(f"the record cache grew from {records[0]} to {records[-1]} records after room 1")
if rss[-1] > early * 1.10: problems.append(f"memory grew {100 * (rss[-1] / early - 1):.1f} % after room 100")
if heap_late > heap_early * 1.10: problems.append(f"the live heap grew {100 * (heap_late / heap_early - 1):.1f} %")
for p in problems: print("soak: FAILED:", p)
sys.exit(1 if problems else 0)
PY
echo "soak: passed"
