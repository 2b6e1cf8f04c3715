#pragma once
// The autoplay player: plays whole runs of one zone, one after another, and keeps a record of
// each. In a room the fight bot plays the hero (keys only): where to stand so that the hero's own
// gun clears the room, what to jump from, then the way to the exit. A room it cannot finish within its tick budget
// ends the run as abandoned: back to the menu, nothing banked. A run that the game ends (zone
// complete, or the hero dead and not revived) is won or lost.
//
// It reads the game state to decide and to keep its tallies, and acts only through queued input:
// keys for the hero and the powers, pointer presses on the level-up, merchant and revive screens,
// and between runs on the talents screen when the talent policy buys.
// Starting a run goes through the zone start the --zone flag uses, since there is no zone choice
// on the menu to press. Without a zone it plays the game's own first start: on a new save it
// agrees to the terms, presses the tutorial's START and plays the tutorial rooms, and each run after
// plays the furthest zone unlocked. A campaign instead walks the menu between runs as a player does
// (CampaignWalker) and keeps a career record of every run. Call tick() at the start of every tick
// (before input is sampled).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/bot_policies.hpp"
#include "bot/campaign_walker.hpp"
#include "bot/career.hpp"
#include "bot/fighter.hpp"
#include "bot/screen_presser.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

struct AutoPlayConfig {
  int zone = 0;
  // No zone given: the menu starts the first run (the tutorial behind the terms on a new save),
  // the runs after play the furthest zone unlocked.
  bool first_start = false;
  int runs = 1;
  bool fresh = false;         // each run from a new save state instead of the one carried over
  uint64_t seed = 0;          // run i plays with seed + i
  float dt = 1.f / 60.f;      // seconds per tick, for game_time
  int room_ticks = 3 * 3600;  // a room not finished in this many ticks abandons the run
  PerkChoice perks;
  RevivePolicy revive = RevivePolicy::Never;
  PowerPolicy powers = PowerPolicy::Never;
  BotSkill skill = BotSkill::Skilled;
  TalentPolicy talents;  // bought on the talents screen between runs
  // > 0: runs go on until this many rooms are cleared (`runs` is then only a cap), run i in zone
  // `zone` + i, wrapping round to zone 1 after the last of `zone_count` zones.
  int soak_rooms = 0;
  int zone_count = 0;
  // The runs start from the menu's buttons, the zone chosen on the campaign map by this policy;
  // `zone` is not read.
  bool campaign = false;
  ZonePolicy zone_policy = ZonePolicy::Furthest;
  // Keeps each run's record for runs(); a long soak without a balance file keeps none, so that its
  // memory stays flat.
  bool keep_runs = true;
};

struct BotRun {
  int zone = 0;
  uint64_t seed = 0;
  std::string result;  // won, lost or abandoned
  int rooms_cleared = 0;
  double game_time = 0;  // seconds
  double damage_taken = 0;
  int deaths = 0;
  int revives = 0;
  std::vector<std::string> perks;  // taken, in order
  std::vector<int32_t> talents;    // the talent levels the run started with, by tile
  int64_t gold = 0;                // banked by the run
  int64_t xp = 0;
};

nlohmann::ordered_json balance_line(const BotRun& run);
// One line per zone, in zone order: runs, clear_rate, medians, most and least picked perk (null
// when no run took one; equals go to the name first in order).
std::vector<nlohmann::ordered_json> balance_summary(const std::vector<BotRun>& runs);
// Every run line, then the summary lines, one JSON object a line. False with `error` when the
// file cannot be written.
bool write_balance(const std::string& path, const std::vector<BotRun>& runs, std::string& error);

class AutoPlayer {
 public:
  explicit AutoPlayer(AutoPlayConfig config);

  void tick();
  bool done() const { return phase_ == Phase::Done; }
  // The save had no life for the next run (carried over, a lost run costs one): the bot stopped
  // there, as the zone start refuses a run without a life. --bot-fresh refills with each new save.
  bool out_of_lives() const { return out_of_lives_; }
  const std::vector<BotRun>& runs() const { return runs_; }
  size_t runs_played() const { return played_; }
  const AutoPlayConfig& config() const { return config_; }
  // Rooms cleared in all runs so far.
  int rooms_cleared() const { return rooms_cleared_; }
  // The zone run `index` (from 0) plays.
  int zone_of_run(size_t index) const;
  // A campaign's record: a line per run, and what the menu between runs did.
  const std::vector<CareerRun>& career() const { return career_; }
  const CareerTotals& career_totals() const { return totals_; }

 private:
  enum class Phase { Menu, Starting, Playing, Closing, Done };
  void start_run();
  void start_fresh();
  void begin_run();
  void play();
  void watch_hero();
  void end_run(const char* result);
  // The room in play is done: its exit was touched.
  void count_room();
  void stop_without_life();
  // The menu of a first start: the terms agreed to, or the first run started as the menu would.
  void first_start_menu();
  // After the last run: back in the menu, the results closed and the bar counted up.
  void close_results();
  // Between campaign runs: the menu is walked until a run is on its way.
  void walk_menu();
  // Crystals spent and talents bought, seen as they change.
  void watch_purse();
  void note_career_run();

  AutoPlayConfig config_;
  std::unique_ptr<Fighter> fight_;
  ScreenPresser presser_;
  Phase phase_ = Phase::Menu;
  std::vector<BotRun> runs_;
  BotRun current_;
  int wait_ = 0;    // ticks in the current phase or room
  int settle_ = 0;  // ticks the new room has stood still before the bot moves
  engine::ObjectRef exit_;
  bool room_done_ = false;
  int total_runs_ = 0, won_runs_ = 0;  // the game's counters when the run began
  int64_t gold_ = 0, xp_ = 0;
  float last_health_ = -1;
  int deaths_seen_ = 0;     // the hero's revive offers when last looked
  int64_t ticks_ = 0;       // of the run
  double room_damage_ = 0;  // the run's damage taken when the room in play began
  int dodges_ = 0;          // the fight bot's dodges when the run began
  std::vector<int32_t> held_perks_;
  bool out_of_lives_ = false;
  bool agreed_ = false;  // to the terms of a first start
  int rooms_cleared_ = 0;
  size_t played_ = 0;  // runs ended
  // The campaign.
  std::unique_ptr<CampaignWalker> walker_;
  bool menu_seen_ = false;  // since the last run ended
  std::vector<CareerRun> career_;
  CareerRun career_run_;
  CareerTotals totals_;
  int64_t purse_crystals_ = -1, purse_talents_ = -1;
};

}  // namespace vorlash
