#pragma once
// A player's career as the campaign bot played it: one record per run, with where the player
// stood when it ended, and the summary a progression curve is read from (how many runs and how
// much play each zone and each world took to clear).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlash {

inline constexpr size_t kCareerTalents = 8;  // the talents a player can buy

struct CareerRun {
  int run = 0;  // from 1
  int zone = 0;
  std::string result;  // won, lost or abandoned
  int rooms_cleared = 0;
  double game_time = 0;  // seconds of play
  // Where the player stood when the run had ended: its gold banked and its level prizes paid.
  int player_level = 0;  // as the main screen shows it (1 for a new player)
  int64_t gold = 0, crystals = 0;
  // What the run was played with.
  std::array<int32_t, kCareerTalents> talents{};
  int lives_before = 0, lives_after = 0;
  int64_t waited_for_lives = 0;  // seconds the player waited for a life before the run
};

// Where the player stands now, as the save keeps it.
struct CareerStanding {
  int player_level = 0;  // as the main screen shows it
  int64_t gold = 0, crystals = 0;
  int lives = 0;
  std::array<int32_t, kCareerTalents> talents{};
};
CareerStanding career_standing();

// Over the whole career, from the meta game between runs.
struct CareerTotals {
  int64_t talents_bought = 0;
  int64_t crystals_spent = 0;
  CareerStanding end;  // when the career ended
};

nlohmann::ordered_json career_line(const CareerRun& run);
// Runs and game time to each zone's and each world's first clear (null for one never cleared),
// the furthest zone played, talents bought, crystals spent and the time waited for lives.
nlohmann::ordered_json career_summary(const std::vector<CareerRun>& runs, const CareerTotals& totals);
// Every run line, then the summary, one JSON object a line. False with `error` when the file
// cannot be written.
bool write_career(const std::string& path, const std::vector<CareerRun>& runs, const CareerTotals& totals,
                  std::string& error);

}  // namespace vorlash
