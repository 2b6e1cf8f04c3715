/*
 * Turns run records into compact JSON lines, one per run and then a summary. The summary takes a
 * single pass over the runs, adding up play time as it goes, so they must come in the order
 * played. Keys are written in the order they are set, so moving an assignment moves the key in the
 * output.
 */
#include "bot/career.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "fmt/format.h"
#include "game/gi.hpp"

namespace vorlash {
namespace {

constexpr int kZonesPerWorld = 5;

double thousandths(double v) { return std::round(v * 1000.0) / 1000.0; }

struct Progress {
  int runs_played = 0;
  // Points into the caller's runs, which must outlive it; null until the first win.
  const CareerRun* cleared_by = nullptr;
  double game_time_to_clear = 0;
};

nlohmann::ordered_json progress_line(const char* key, int number, const Progress& p) {
  nlohmann::ordered_json j;
  j[key] = number;
  j["runs_played"] = p.runs_played;
  // Set to null first, so an entry never cleared still has every key, in the same place.
  j["runs_to_clear"] = nullptr;
  j["game_time_to_clear"] = nullptr;
  j["player_level"] = nullptr;
  if (p.cleared_by) {
    // The run's number in the whole career, not the tries at this zone: first won in run 7 gives
    // 7, even on the second try.
    j["runs_to_clear"] = p.cleared_by->run;
    j["game_time_to_clear"] = thousandths(p.game_time_to_clear);
    j["player_level"] = p.cleared_by->player_level;
  }
  return j;
}

}  // namespace

CareerStanding career_standing() {
  CareerStanding s;
  s.player_level = GI::player_level + 1;
  s.gold = GI::gold;
  s.crystals = GI::crystals;
  s.lives = GI::lives;
  for (size_t i = 0; i < kCareerTalents; ++i) s.talents[i] = GI::upgrades[i];
  return s;
}

nlohmann::ordered_json career_line(const CareerRun& run) {
  nlohmann::ordered_json j;
  j["run"] = run.run;
  j["zone"] = run.zone;
  j["result"] = run.result;
  j["rooms_cleared"] = run.rooms_cleared;
  j["game_time"] = thousandths(run.game_time);
  j["player_level"] = run.player_level;
  j["talents"] = run.talents;
  j["gold"] = run.gold;
  j["crystals"] = run.crystals;
  j["lives_before"] = run.lives_before;
  j["lives_after"] = run.lives_after;
  j["waited_for_lives"] = run.waited_for_lives;
  return j;
}

nlohmann::ordered_json career_summary(const std::vector<CareerRun>& runs, const CareerTotals& totals) {
  std::map<int, Progress> zones, worlds;
  double played = 0;
  int64_t waited = 0;
  int furthest = 0;
  for (const CareerRun& r : runs) {
    // Added before the win is looked at, so a clear's time includes the clearing run: 40 s lost,
    // then 50 s won, gives 90.
    played += r.game_time;
    waited += r.waited_for_lives;
    furthest = std::max(furthest, r.zone);
    Progress& zone = zones[r.zone];
    ++zone.runs_played;
    // A world is cleared with its last zone; the tutorial (zone 0) belongs to none.
    const int world = r.zone >= 1 ? (r.zone - 1) / kZonesPerWorld + 1 : 0;
    // Zone 5 gives world 1, zone 6 gives (6 - 1) / 5 + 1 = 2. The test keeps the tutorial from
    // making a world 0 entry.
    if (world > 0) ++worlds[world].runs_played;
    // Only a zone's first win passes; later runs still count in runs_played.
    if (r.result != "won" || zone.cleared_by) continue;
    zone.cleared_by = &r;
    zone.game_time_to_clear = played;
    if (world > 0 && r.zone % kZonesPerWorld == 0) {
      worlds[world].cleared_by = &r;
      worlds[world].game_time_to_clear = played;
    }
  }
  nlohmann::ordered_json j;
  j["runs"] = runs.size();
  j["game_time"] = thousandths(played);
  j["furthest_zone"] = furthest;
  j["talents_bought"] = totals.talents_bought;
  j["crystals_spent"] = totals.crystals_spent;
  j["waited_for_lives"] = waited;
  j["zones"] = nlohmann::ordered_json::array();
  for (const auto& [zone, p] : zones) j["zones"].push_back(progress_line("zone", zone, p));
  j["worlds"] = nlohmann::ordered_json::array();
  for (const auto& [world, p] : worlds) j["worlds"].push_back(progress_line("world", world, p));
  const CareerStanding& end = totals.end;
  j["final"] = {{"player_level", end.player_level},
                {"gold", end.gold},
                {"crystals", end.crystals},
                {"lives", end.lives},
                {"talents", end.talents}};
  return j;
}

bool write_career(const std::string& path, const std::vector<CareerRun>& runs, const CareerTotals& totals,
                  std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = fmt::format("--career {}: cannot write it", path);
    return false;
  }
  std::string text;
  for (const CareerRun& r : runs) text += career_line(r).dump() + "\n";
  text += career_summary(runs, totals).dump() + "\n";
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so the file is closed even after a short write; it can fail too, when the
  // last buffered bytes are flushed.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = fmt::format("--career {}: the write failed", path);
  return ok;
}

}  // namespace vorlash
