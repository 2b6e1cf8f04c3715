#include "bot/auto_player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "fmt/format.h"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/run_outcome.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "game/talents.hpp"
#include "game/upgrade.hpp"
#include "game/world_services.hpp"
#include "player/player.hpp"
#include "ui/menu/exp_animator.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/main_screen.hpp"
#include "world/level_exit.hpp"
#include "world/templates/room_templates.hpp"
#include "world/zone_start.hpp"

namespace vorlash {
namespace {

constexpr int kSettleTicks = 3;         // a new room's bodies land before the bot plans on them
constexpr int kMenuTicks = 5;           // the menu has started and shown before the next run starts
constexpr int kClosingTicks = 60 * 60;  // the last results closed and the bar counted up
// A press of PLAY that found the menu not ready: after this long with no run loading, walk again.
constexpr int kPlayPressTicks = 120;
// Why the bot gave a run up.
constexpr std::string_view kRoomNotLoaded = "bot_room_not_loaded";
constexpr std::string_view kRoomNotFinished = "bot_room_not_finished";

// Figures a person reads: sums of floats print as 584.0999908 otherwise.
double thousandths(double v) { return std::round(v * 1000.0) / 1000.0; }

// Sorts its own copy. An even count gives the mean of the middle two: 1, 3, 5, 9 gives 4. An empty
// list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Level_Exit* room_exit() {
  engine::Object* o = engine::World::current().find("level_exit");
  return o ? o->get_component<Level_Exit>() : nullptr;
}

// The pointers are tested before anything is read through them, so this may be called at any time,
// also between rooms.
bool room_ready() {
  return GI::player && GI::loading_count == 0 && GI::world_system && GI::world_system->loading_addressables <= 0 &&
         engine::SceneManager::active_scene() == kRunScene && room_exit();
}

}  // namespace

nlohmann::ordered_json balance_line(const BotRun& run) {
  nlohmann::ordered_json j;
  j["zone"] = run.zone;
  j["seed"] = run.seed;
  j["result"] = run.result;
  j["rooms_cleared"] = run.rooms_cleared;
  j["game_time"] = run.game_time;
  j["damage_taken"] = thousandths(run.damage_taken);
  j["deaths"] = run.deaths;
  j["revives"] = run.revives;
  j["perks"] = run.perks;
  j["talents"] = run.talents;
  j["gold"] = run.gold;
  j["xp"] = run.xp;
  return j;
}

std::vector<nlohmann::ordered_json> balance_summary(const std::vector<BotRun>& runs) {
  // Holds pointers into runs, which must stay unchanged while the summary is built. The map puts
  // the zones in ascending order.
  std::map<int, std::vector<const BotRun*>> by_zone;
  for (const BotRun& r : runs) by_zone[r.zone].push_back(&r);
  std::vector<nlohmann::ordered_json> lines;
  for (const auto& [zone, list] : by_zone) {
    std::vector<double> times, damage;
    std::map<std::string, int> picks;
    int won = 0;
    for (const BotRun* r : list) {
      won += r->result == "won";
      times.push_back(r->game_time);
      damage.push_back(r->damage_taken);
      for (const std::string& p : r->perks) ++picks[p];
    }
    nlohmann::ordered_json j;
    j["zone"] = zone;
    j["runs"] = list.size();
    // A list exists only once a run was put in it, so the divisor is at least 1. Abandoned runs
    // count too: one win, two losses and one abandoned run give 0.25.
    j["clear_rate"] = static_cast<double>(won) / static_cast<double>(list.size());
    j["median_game_time"] = thousandths(median(times));
    j["median_damage_taken"] = thousandths(median(damage));
    // Set to null first, so both keys are present even when no perk was picked.
    j["most_picked"] = nullptr;
    j["least_picked"] = nullptr;
    if (!picks.empty()) {
      auto by_count = [](const auto& a, const auto& b) { return a.second < b.second; };
      // Both keep the first of equals, in name order.
      auto most = std::max_element(picks.begin(), picks.end(), by_count);
      // Only perks picked at least once are in the map, so one that was never picked is not
      // reported as the least picked.
      auto least = std::min_element(picks.begin(), picks.end(), by_count);
      j["most_picked"] = most->first;
      j["least_picked"] = least->first;
    }
    lines.push_back(std::move(j));
  }
  return lines;
}

bool write_balance(const std::string& path, const std::vector<BotRun>& runs, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = fmt::format("--balance {}: cannot write it", path);
    return false;
  }
  std::string text;
  for (const BotRun& r : runs) text += balance_line(r).dump() + "\n";
  for (const auto& line : balance_summary(runs)) text += line.dump() + "\n";
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write. Its result matters as
  // well, since buffered text may reach the disk only here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = fmt::format("--balance {}: the write failed", path);
  return ok;
}

AutoPlayer::AutoPlayer(AutoPlayConfig config)
    : config_(std::move(config)),
      fight_(make_fighter(config_.skill)),
      presser_({.perks = config_.perks,
                .revive = config_.revive,
                .powers = config_.powers,
                .talents = config_.talents,
                .seed = config_.seed}) {
  if (config_.keep_runs) runs_.reserve(static_cast<size_t>(std::clamp(config_.runs, 0, 1024)));
  held_perks_.assign(Upgrade::COUNT, 0);
  // The program starts the first run itself, as --zone does; a first start waits for the menu,
  // and a campaign presses PLAY for every run.
  phase_ = config_.runs <= 0 ? Phase::Done : config_.first_start || config_.campaign ? Phase::Menu : Phase::Starting;
  if (config_.fresh && phase_ == Phase::Starting) start_fresh();
  if (config_.campaign) {
    if (config_.keep_runs) career_.reserve(static_cast<size_t>(std::clamp(config_.runs, 0, 1024)));
    // Each run plays its own seed from the press that starts it, as run i of --runs does.
    walker_ = std::make_unique<CampaignWalker>(presser_, config_.zone_policy,
                                               [this] { engine::Random::seed(config_.seed + played_); });
  }
  engine::Log::infof("BOT: zone {}, {} runs, {}, perks {}, revive {}, powers {}, talents {}{}", config_.zone,
                     config_.runs, policy_name(config_.skill), policy_name(config_.perks.rule),
                     policy_name(config_.revive), policy_name(config_.powers), policy_name(config_.talents),
                     config_.fresh ? ", fresh saves" : "");
}

int AutoPlayer::zone_of_run(size_t index) const {
  if (config_.first_start) return GI::last_unlocked_world;
  if (config_.soak_rooms <= 0 || config_.zone_count < 2) return config_.zone;
  const size_t at = static_cast<size_t>(config_.zone) + index;
  const size_t span = static_cast<size_t>(config_.zone_count - 1);
  return at == 0 ? 0 : static_cast<int>(1 + (at - 1) % span);
}

void AutoPlayer::tick() {
  if (walker_) watch_purse();
  switch (phase_) {
    case Phase::Menu:
      if (walker_) return walk_menu();
      if (config_.first_start && played_ == 0) return first_start_menu();
      if (presser_.answer_ad() || !MainMenu::Sgt || GI::loading_count != 0 || presser_.buy_talents()) {
        wait_ = 0;
        return;
      }
      if (++wait_ >= kMenuTicks) start_run();
      return;
    case Phase::Starting:
      if (walker_ && MainMenu::Sgt && !GI::is_loading && GI::loading_count == 0 && ++wait_ > kPlayPressTicks) {
        phase_ = Phase::Menu;
        return;
      }
      if (!has_life_for_new_run()) return stop_without_life();
      if (room_ready()) return begin_run();
      if (++wait_ > config_.room_ticks) {
        // The zone never came up: counted, and the next run tries again.
        begin_run();
        end_run("abandoned");
      }
      return;
    case Phase::Playing:
      // A screen that holds play is answered first; the hero's keys wait for it.
      if (presser_.tick(GI::is_last_level())) {
        fight_->release_keys();
        watch_hero();
        return;
      }
      // A hit-stop's ticks are not play: the room's budget counts game time.
      if (engine::Time::held_ticks_left() > 0) return;
      return play();
    case Phase::Closing: return close_results();
    case Phase::Done: return;
  }
}

void AutoPlayer::walk_menu() {
  if (MainMenu::Sgt) {
    menu_seen_ = true;
  } else if (menu_seen_ && engine::SceneManager::active_scene() == kRunScene) {
    // The menu resumed the run in progress of the save.
    phase_ = Phase::Starting;
    wait_ = 0;
    return;
  }
  // Talents are bought once what the last run left is closed (and a press let go of), before the
  // next zone is chosen.
  if (walker_->settle() || presser_.buy_talents()) return;
  if (!walker_->tick()) return;
  phase_ = Phase::Starting;
  wait_ = 0;
}

void AutoPlayer::watch_purse() {
  if (purse_crystals_ >= 0 && GI::crystals < purse_crystals_) totals_.crystals_spent += purse_crystals_ - GI::crystals;
  purse_crystals_ = GI::crystals;
  const int64_t talents = talent_total();
  if (purse_talents_ >= 0 && talents > purse_talents_) totals_.talents_bought += talents - purse_talents_;
  purse_talents_ = talents;
}

void AutoPlayer::close_results() {
  // However the menu fares, the program ends in time.
  if (++wait_ > kClosingTicks) {
    engine::Log::error("BOT: the menu did not settle after the last run");
    phase_ = Phase::Done;
    return;
  }
  if (walker_) {
    if (!walker_->settle()) phase_ = Phase::Done;
    return;
  }
  MainMenu* menu = MainMenu::Sgt;
  if (!menu || GI::loading_count != 0 || GI::is_loading) return;
  if (presser_.tick_menu()) return;
  const MainScreen* screen = menu->main_screen.get();
  if (ExpAnimator::flying() > 0 || (screen && screen->running_bar_animations() > 0)) return;
  phase_ = Phase::Done;
}

void AutoPlayer::start_run() {
  uint64_t seed = config_.seed + played_;
  engine::Random::seed(seed);
  if (config_.fresh) start_fresh();
  if (!has_life_for_new_run()) return stop_without_life();
  resume_or_start_zone(zone_of_run(played_));
  phase_ = Phase::Starting;
  wait_ = 0;
}

void AutoPlayer::first_start_menu() {
  // A new save shows the terms; agreeing starts the tutorial from the menu itself.
  if (presser_.agree_to_terms()) {
    agreed_ = true;
    return;
  }
  // A run in progress is resumed by the menu on its own.
  if (agreed_ || GI::persistentRunData.current_health > 0) {
    engine::Random::seed(config_.seed);
    phase_ = Phase::Starting;
    wait_ = 0;
    return;
  }
  if (presser_.answer_ad() || !MainMenu::Sgt || GI::loading_count != 0) {
    wait_ = 0;
    return;
  }
  if (++wait_ >= kMenuTicks) start_run();
}

void AutoPlayer::start_fresh() {
  create_save();
  // A fresh run is a new player's first game: the difficulty that clean rooms of the runs before
  // raised for the session starts again, or every run would be played against the last one's.
  GI::dynamic_difficulty_factor = 0;
}

void AutoPlayer::begin_run() {
  current_ = {};
  current_.zone = config_.first_start || walker_ ? GI::current_world_index : zone_of_run(played_);
  current_.seed = config_.seed + played_;
  ticks_ = 0;
  room_damage_ = 0;
  dodges_ = fight_->dodges();
  total_runs_ = GI::totalRuns;
  won_runs_ = GI::wonRuns;
  gold_ = GI::gold;
  xp_ = GI::player_xp;
  current_.talents.assign(GI::upgrades.begin(), GI::upgrades.begin() + kTalentSlots);
  Hero* hero = GI::player.get();
  for (size_t i = 0; i < held_perks_.size(); ++i) held_perks_[i] = hero ? hero->run_upgrades[i] : 0;
  last_health_ = hero ? hero->health : -1;
  Player* p = Player::current();
  deaths_seen_ = p ? p->death_menu_count : 0;
  exit_ = {};
  room_done_ = true;  // no room yet
  wait_ = 0;
  phase_ = Phase::Playing;
  if (walker_) {
    career_run_ = {};
    career_run_.run = static_cast<int>(played_) + 1;
    career_run_.zone = current_.zone;
    career_run_.lives_before = GI::lives;
    career_run_.waited_for_lives = walker_->take_waited();
    for (size_t i = 0; i < kCareerTalents && i < GI::upgrades.size(); ++i) career_run_.talents[i] = GI::upgrades[i];
  }
  engine::Log::infof("BOT: run {} (seed {}) starts at difficulty factor {}", played_ + 1, current_.seed,
                     GI::dynamic_difficulty_factor);
}

void AutoPlayer::watch_hero() {
  // The highest value is kept, so the figure survives the game setting its counter back.
  current_.revives = std::max(current_.revives, static_cast<int>(GI::revives_this_run));
  Hero* hero = GI::player.get();
  if (!hero) return;
  // Only the net drop between two calls is seen: a hit of 20 with 5 healed in between counts as
  // 15.
  if (last_health_ >= 0 && hero->health < last_health_) {
    current_.damage_taken += last_health_ - hero->health;
  }
  last_health_ = hero->health;
  // The revive offer counts deaths; a last chance that saved the hero is not one.
  if (Player* p = Player::current(); p && p == hero) {
    // A lower count is not subtracted; it only becomes the new baseline.
    if (p->death_menu_count > deaths_seen_) current_.deaths += p->death_menu_count - deaths_seen_;
    deaths_seen_ = p->death_menu_count;
  }
  for (size_t i = 0; i < held_perks_.size(); ++i) {
    // Adds one entry per level gained: going from 1 to 3 lists the name twice. A drop adds nothing
    // and lowers the baseline.
    for (int32_t n = held_perks_[i]; n < hero->run_upgrades[i]; ++n)
      current_.perks.emplace_back(upgrade_name(static_cast<int32_t>(i)));
    held_perks_[i] = hero->run_upgrades[i];
  }
}

void AutoPlayer::play() {
  watch_hero();
  // The game ended the run during the last tick: the zone completed, or the hero died unrevived.
  if (GI::totalRuns != total_runs_) {
    const bool won = GI::wonRuns != won_runs_;
    // The zone's last exit ends the run in the tick it is touched, before the exit watch below
    // could count its room.
    if (won && !room_done_) count_room();
    end_run(won ? "won" : RunOutcome::state == RunState::abandoned ? "abandoned" : "lost");
    // A soak whose last room was a zone's last ends with it, not a room into the next run.
    if (config_.soak_rooms > 0 && rooms_cleared_ >= config_.soak_rooms) phase_ = Phase::Done;
    return;
  }
  ++ticks_;

  if (!room_done_) {
    Level_Exit* exit = exit_ ? exit_->get_component<Level_Exit>() : nullptr;
    if (!exit || exit->has_collided()) {
      count_room();
      fight_->release_keys();
      wait_ = 0;
      if (config_.soak_rooms > 0 && rooms_cleared_ >= config_.soak_rooms) {
        end_run("abandoned");
        phase_ = Phase::Done;
        return;
      }
    }
  }
  if (room_done_) {
    if (room_ready()) {
      exit_ = &room_exit()->object();
      if (!exit_->get_component<Level_Exit>()->has_collided()) {
        room_done_ = false;
        settle_ = kSettleTicks;
        presser_.new_room();
      }
    }
    if (++wait_ > config_.room_ticks) {
      engine::Log::errorf("BOT: run {} abandoned: the next room did not come up", played_ + 1);
      RunOutcome::end(RunState::abandoned, kRoomNotLoaded);
      end_run("abandoned");
      GI::return_to_main_menu();
    }
    return;
  }

  if (presser_.giving_up()) return;
  if (++wait_ > config_.room_ticks) {
    engine::Log::infof("BOT: run {} abandoned in room {} after {} ticks ({} enemies left{}{})", played_ + 1,
                       GI::persistentRunData.level_name, wait_ - 1, GI::level.enemys.size(),
                       fight_->nav().failure().empty() ? "" : "; ", fight_->nav().failure());
    fight_->release_keys();
    // A player who cannot finish a room leaves it from the pause screen, and pays a life for it
    // (the tutorial's pause screen has no way out).
    if (walker_ && GI::current_world_index != 0) return presser_.give_up();
    RunOutcome::end(RunState::abandoned, kRoomNotFinished);
    end_run("abandoned");
    GI::return_to_main_menu();
    return;
  }
  if (settle_ > 0) {
    if (--settle_ == 0) fight_->begin_room(GI::level.exit);
    return;
  }
  fight_->step();
}

void AutoPlayer::count_room() {
  ++current_.rooms_cleared;
  ++rooms_cleared_;
  room_done_ = true;
  // What each room cost, for balancing a zone room by room.
  const Hero* hero = GI::player.get();
  engine::Log::infof("BOT: room {} cleared, {:.0f} damage taken, {:.0f} health left", GI::persistentRunData.level_name,
                     current_.damage_taken - room_damage_, hero ? hero->health : 0.f);
  room_damage_ = current_.damage_taken;
}

// The run that could not start is neither counted in played_ nor added to the results;
// out_of_lives_ records why the bot stopped early.
void AutoPlayer::stop_without_life() {
  engine::Log::errorf("BOT: no life left for run {} of {}; the bot stops", played_ + 1, config_.runs);
  out_of_lives_ = true;
  phase_ = Phase::Done;
}

void AutoPlayer::end_run(const char* result) {
  presser_.run_over();
  current_.result = result;
  // Whole milliseconds: the sum of float ticks carries noise below that.
  current_.game_time = std::round(static_cast<double>(ticks_) * config_.dt * 1000.0) / 1000.0;
  current_.gold = GI::gold - gold_;
  current_.xp = GI::player_xp - xp_;
  ++played_;
  if (config_.keep_runs) runs_.push_back(current_);
  if (walker_) note_career_run();
  engine::Log::infof("BOT: run {} {} in room {}: {} rooms cleared, {:.1f} s, {} dodges, difficulty factor {}", played_,
                     result, GI::persistentRunData.level_name, current_.rooms_cleared, current_.game_time,
                     fight_->dodges() - dodges_, GI::dynamic_difficulty_factor);
  fight_->release_keys();
  exit_ = {};
  wait_ = 0;
  const bool last = static_cast<int64_t>(played_) >= config_.runs;
  // A soak counts rooms; it has no results to look at.
  phase_ = !last ? Phase::Menu : config_.soak_rooms > 0 ? Phase::Done : Phase::Closing;
  menu_seen_ = false;
}

void AutoPlayer::note_career_run() {
  CareerRun& r = career_run_;
  r.result = current_.result;
  r.rooms_cleared = current_.rooms_cleared;
  r.game_time = current_.game_time;
  r.player_level = GI::player_level + 1;
  r.gold = GI::gold;
  r.crystals = GI::crystals;
  r.lives_after = GI::lives;
  walker_->run_ended(r.zone, r.result == "won", r.game_time);
  if (config_.keep_runs) career_.push_back(r);
}

}  // namespace vorlash
