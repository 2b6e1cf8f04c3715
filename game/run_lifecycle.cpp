// Room completion, run end and the permanent economy (lives, crystals, experience, powers).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/scene_manager.hpp"
#include "fmt/format.h"
#include "fx/audio.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/menu_screens.hpp"
#include "game/power_bar.hpp"
#include "game/records/worlds.hpp"
#include "game/run_outcome.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "game/world_services.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics.hpp"

namespace vorlash {
namespace {

constexpr int kMenuScene = 0;

void set_property(AnalyticUserProperty property, int64_t value) { Analytics::SetUserCardProperty(property, value); }

const char* bool_text(bool value) { return value ? "True" : "False"; }

// Counters that a save or the tuning can drive to the edge stop there instead of wrapping.
void add_saturated(int32_t& counter, int64_t amount) {
  // The sum is taken in 64 bits before clamping, so 2147483647 plus 1 stays at 2147483647.
  counter = static_cast<int32_t>(std::clamp<int64_t>(int64_t{counter} + amount, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

// The run-end interstitial is only for players past the first world, not premium, after the
// cool-down (minutes) and on a draw below the rate.
bool wants_run_end_interstitial(const Hero* player, engine::DateTime now) {
  // Without a hero there is no selected world to judge by, so no advertisement is wanted.
  if (GI::is_premium || !player || player->selected_world <= 5) return false;
  // The cool-down is turned from minutes into seconds, so a value of 10 means 600 seconds. The
  // comparison is strict: at exactly the end of the cool-down the answer is still no.
  if (!(now > GI::last_interstitial_time.plus_seconds(GI::config.interstitial_cooldown * 60.0))) return false;
  return engine::Random::value() < GI::config.intestitial_rate;
}

// The run-end interstitial is shown when it is on screen within this many seconds of real time;
// the player goes on to the menu without it otherwise.
constexpr float kRunEndAdWaitSeconds = 3;

// Races the advertisement's callback for the shared `done` flag. Whichever side sets it first
// takes the player to the menu, and the other finds it set and does nothing, so the menu is loaded
// once.
engine::Routine give_up_run_end_ad_after(std::shared_ptr<bool> done) {
  co_await engine::wait_seconds_unscaled(kRunEndAdWaitSeconds);
  if (std::exchange(*done, true)) co_return;
  engine::Log::info("Run End: no interstitial in time; on to the menu without it");
  // The flag is already set here, so a callback that still arrives because of the cancel returns
  // at once.
  AdManager::CancelInterstitial();
  GI::return_to_main_menu();
}

// Takes over the way back to the menu from on_run_end(): either the callback or the timeout
// routine calls return_to_main_menu(). The flag lives in a shared_ptr because both can outlast
// this call.
void play_run_end_interstitial() {
  auto done = std::make_shared<bool>(false);
  AdManager::PlayInterstitial("Run End", [done] {
    if (std::exchange(*done, true)) return;
    GI::return_to_main_menu();
    engine::Bound<MenuScreens>::get().show_ad_notice();
  });
  // The callback may already have run inside PlayInterstitial; a timeout is then pointless.
  if (*done) return;
  if (GI::world_system) engine::start_routine(GI::world_system, give_up_run_end_ad_after(done));
}

}  // namespace

// Counts and saves the finished room, then either plays the next one or, when
// advance_current_level() finds none, unlocks what the zone earned and ends the run as won.
void GI::complete_level() {
  engine::Log::infof("current_world_index = {0}; world_to_play = {1}; last_unlocked_world = {2}; time = {3}",
                     current_world_index, world_to_play, last_unlocked_world, engine::DateTime::utc_now().to_string());
  // The very first room completed in the save's life is not counted.
  if (persistentRunData.room_zero_completed)
    persistentRunData.rooms_completed += 1;
  else
    persistentRunData.room_zero_completed = true;

  // This must come before finished_run(), because rooms are counted only while the run is still
  // playing. The zone's last room would be lost otherwise.
  RunOutcome::room_cleared();
  Hero* hero = player.get();
  if (hero) hero->spawned_coins = 0;
  // The hero's state is copied first so that the save written next holds it as it was at the end
  // of this room.
  persistentRunData.CopyData();
  save_save();
  WaitingForCompletedWorldPanel = 0;

  if (world_system && world_system->advance_current_level()) {
    if (hero && !hero->took_damage_this_level) {
      hero->rooms_cleared_without_taking_damage += 1;
      // Half the flawless rooms, rounded down: 3 rooms give 1.5, stored as 1.
      dynamic_difficulty_factor = static_cast<int32_t>(hero->rooms_cleared_without_taking_damage * 0.5);
    }
    world_system->play_world();
    return;
  }

  // The zone is complete: finishing the newest zone opens the next one when there is one.
  if (world_to_play >= last_unlocked_world && current_world_index < Last_world_index) {
    // The counter is raised first, so the powers are checked against the newly opened world.
    // Replaying an older zone skips this whole block, and the panel value stays 0.
    last_unlocked_world += 1;
    unlock_power_by_world(last_unlocked_world);
    set_property(AnalyticUserProperty::max_world_zone_unlocked, last_unlocked_world);
    if (current_world_index == 5) WaitingForCompletedWorldPanel = 1;
    if (current_world_index == 10) WaitingForCompletedWorldPanel = 2;
    if (current_world_index == 15) WaitingForCompletedWorldPanel = 3;
  }
  // The exit's bracket closes only after the way back to the menu has opened its own.
  LoadingBracket exit_bracket = std::move(scene_change_bracket);
  finished_run(true);
  exit_bracket.close();
}

// Banks the hero's gold and experience, then hands over to on_run_end(). The outcome is ended here
// first, with its proper reason; the second end in on_run_end() then changes nothing, so a lost
// run is not recorded as abandoned.
void GI::finished_run(bool successful_run) {
  engine::Log::infof("Finished {}", bool_text(successful_run));
  RunOutcome::end(successful_run ? RunState::won : RunState::lost,
                  successful_run ? RunOutcome::kZoneCleared : RunOutcome::kReviveDeclined);
  Hero* hero = player.get();
  // The run's gold is banked before get_xp(), whose snapshot of the gold therefore already
  // includes it.
  add_saturated(gold, hero ? hero->sc : 0);
  get_xp(hero ? hero->accumulated_xp : 0);
  // The wallets are reported after get_xp(), since level-up prizes can change both gold and
  // crystals.
  set_property(AnalyticUserProperty::current_sc_wallet, gold);
  set_property(AnalyticUserProperty::current_hc_wallet, crystals);
  WaitingForWellDonePanel = true;
  if (!successful_run) Audio::Play("run_lost");
  on_run_end(successful_run);
}

// Closes the run's statistics, sends them and leads to the menu, directly or through an
// advertisement. It does not bank gold or experience; finished_run() does that before calling it.
void GI::on_run_end(bool successful_run) {
  // A run that ends here without finishing first was left from the pause screen.
  RunOutcome::end(successful_run ? RunState::won : RunState::abandoned, RunOutcome::kGaveUp);
  totalRuns += 1;
  if (successful_run) wonRuns += 1;
  set_property(AnalyticUserProperty::total_runs_completed, totalRuns);
  set_property(AnalyticUserProperty::total_runs_won, wonRuns);

  Hero* hero = player.get();
  constexpr auto pkg = AnalyticDataPackage::run_ended;
  Analytics::CollectData(pkg, AnalyticData::run_id, myGUID);
  Analytics::CollectData(pkg, AnalyticData::run_world_zone,
                         fmt::format("{0}_{1}", hero ? hero->selected_world : 0, hero ? hero->selected_zone : 0));
  Analytics::CollectData(pkg, AnalyticData::enemies_defeated, static_cast<int64_t>(enemies_count));
  Analytics::CollectData(pkg, AnalyticData::overcome_rooms, static_cast<int64_t>(persistentRunData.rooms_completed));
  Analytics::CollectData(pkg, AnalyticData::sc_received, static_cast<int64_t>(hero ? hero->sc : 0));
  Analytics::CollectData(pkg, AnalyticData::hc_received, static_cast<int64_t>(0));
  Analytics::CollectData(pkg, AnalyticData::time_spent, static_cast<int64_t>(calculate_the_run_time()));
  Analytics::CollectData(pkg, AnalyticData::npc_rewarded, GetPerkSetString(angel_perks_chosen));
  Analytics::CollectData(pkg, AnalyticData::perks_set, GetPerkSetString(perks_chosen));
  Analytics::CollectData(pkg, AnalyticData::room_lost, static_cast<int64_t>(persistentRunData.rooms_completed));
  Analytics::CollectData(pkg, AnalyticData::won_the_run, successful_run);
  Analytics::CollectData(pkg, AnalyticData::frost_nova_used, static_cast<int64_t>(frost_nova_used));
  Analytics::CollectData(pkg, AnalyticData::armageddon_used, static_cast<int64_t>(armageddon_used));
  Analytics::CollectData(pkg, AnalyticData::invincibility_used, static_cast<int64_t>(invincibility_used));

  engine::Log::infof("Data sent!\n Frost Nova: {}\n Armageddon: {}\n Invincibility: {}", frost_nova_used,
                     armageddon_used, invincibility_used);
  Analytics::SendTheUserLevel(last_unlocked_world);
  engine::Log::infof("This is the level of the world {0}", last_unlocked_world);
  Analytics::SendCollectedData(pkg);

  // One reading of the clock serves both the cool-down test and the stored time.
  engine::DateTime now = engine::DateTime::utc_now();
  if (wants_run_end_interstitial(hero, now)) {
    // The cool-down starts when the advertisement is requested, so one that never appears in time
    // uses it up too.
    last_interstitial_time = now;
    play_run_end_interstitial();
    // The interstitial path returns to the menu itself; going on would load the menu twice.
    return;
  }
  return_to_main_menu();
}

void GI::return_to_main_menu() {
  reset();
  scene_change_bracket = LoadingBracket::open();
  // Zero health marks that no run is in progress. It has to be set before the save below, or the
  // ended run would look resumable.
  persistentRunData.current_health = 0;
  if (last_unlocked_world == 0) {
    // The tutorial was left before it was completed: the player goes on as a normal player and
    // the menu loads as on the normal path, so the loading bracket opened above is closed by it.
    ux_mode = UX_Mode::NORMAL;
    last_unlocked_world = 1;
  }
  persistentRunData.reroll_count = 0;
  revives_this_run = 0;
  save_save();
  engine::SceneManager::load_scene_async(kMenuScene);
}

// Adds lives without a cap here and restarts the recharge clock from now.
void GI::gain_life(int amount) {
  lives += amount;
  last_life_time = engine::DateTime::utc_now();
  set_property(AnalyticUserProperty::current_lives, lives);
  engine::Log::infof("Lives: {}", lives);
}

// Takes lives down to zero at the lowest. With a maximum of 5, losing one from 5 restarts the
// recharge clock, while going from 4 to 3 leaves the running clock alone.
void GI::lose_life(int amount) {
  // A run needs a life to start, so the count never owes one.
  lives = std::max(0, lives - amount);
  set_property(AnalyticUserProperty::current_lives, lives);
  // Recharging starts when the count has just dropped from the maximum.
  if (lives + 1 == config.max_recharging_lives) last_life_time = engine::DateTime::utc_now();
  engine::Log::infof("Lives: {}", lives);
}

// Pays only when the whole cost is covered; an exact match is enough and leaves 0. On false
// nothing was taken and the shop has been opened, so callers must check the result before granting
// anything.
bool GI::try_spend_crystals(int cost) {
  if (crystals < cost) {
    engine::Bound<MenuScreens>::get().open_shop();
    return false;
  }
  crystals -= cost;
  return true;
}

// Adds experience and grants every level it reaches. Experience is never deducted: with a table of
// 100 and 250, a level 0 player going from 90 to 290 passes both thresholds and ends at level 2.
void GI::get_xp(int amount) {
  // These four keep the values from before the experience and prizes are added.
  TemporaryXP = static_cast<float>(player_xp);
  TemporaryLevel = player_level;
  TemporaryCrystals = static_cast<float>(crystals);
  TemporaryGold = gold;
  player_xp += amount;
  const auto& table = config.xp_to_level_up;
  // The table is cumulative; past its last entry there is no next threshold, so levelling stops
  // there (the experience still counts).
  while (player_level >= 0 && static_cast<size_t>(player_level) < table.size() &&
         player_xp >= table[static_cast<size_t>(player_level)]) {
    if (!config.prizes.empty()) {
      // Levels beyond the prize list reuse its last row: with 3 rows, level 5 takes row 2.
      size_t row = std::min(static_cast<size_t>(player_level), config.prizes.size() - 1);
      const Level_Up_Prizes& prize = config.prizes[row];
      // A power number outside the range grants no power, but the rest of the row is still paid.
      if (prize.power >= 0 && prize.power < POWER_COUNT)
        add_saturated(power_uses_left[static_cast<size_t>(prize.power)], 1);
      add_saturated(lives, prize.lives);
      add_saturated(crystals, prize.hc);
      add_saturated(gold, prize.sc);
    }
    engine::Bound<PowerBar>::get().refresh();
    WaitingForLevelUpEnd = true;
    // Raised only after the prize is paid, so the row is chosen by the level being left.
    player_level += 1;
    set_property(AnalyticUserProperty::current_level, player_level);
  }
}

// Unlocks each power whose world has been reached. With thresholds 2, 4 and 6, world 4 opens the
// first two if they are still locked.
void GI::unlock_power_by_world(int worldIndex) {
  engine::Log::infof("World index: {}", worldIndex);
  for (int i = 0; i < POWER_COUNT; ++i) {
    auto index = static_cast<size_t>(i);
    if (index >= config.power_unlock_world.size()) break;
    // The check for already unlocked powers keeps the 3 starting uses from being given again on
    // later calls.
    if (worldIndex >= config.power_unlock_world[index] && !unlocked_powers[index]) {
      unlocked_powers[index] = true;
      engine::Log::infof("Power already show: {}", bool_text(power_tutorials_shown[index]));
      power_tutorials_shown[index] = false;
      increase_power_uses(i, 3);
    }
  }
  save_save();
}

// Rejects unknown powers before indexing the array, and refreshes the bar only while a hero
// exists.
void GI::increase_power_uses(int power, int uses) {
  if (power < 0 || power >= POWER_COUNT) {
    engine::Log::errorf("increase_power_uses: no power {}", power);
    return;
  }
  add_saturated(power_uses_left[static_cast<size_t>(power)], uses);
  if (player) engine::Bound<PowerBar>::get().refresh();
}

// True in the final room of the final sequence, and also when there is no world or it has no
// sequences.
bool GI::is_last_level() {
  if (!current_world) return true;
  const auto& sequences = current_world->level_sequences;
  if (sequences.empty()) return true;
  if (current_level_sequence < static_cast<int32_t>(sequences.size()) - 1) return false;
  // An index past the end is held to the last sequence: 5 with 3 sequences reads entry 2.
  size_t index = std::min(static_cast<size_t>(std::max(current_level_sequence, 0)), sequences.size() - 1);
  return current_level >= sequences[index].last;
}

void GI::CreateNewGUID() {
  uint64_t high = engine::Random::bits(), low = engine::Random::bits();
  // Zero padding guarantees 32 digits, which the fixed cuts of 8, 4, 4, 4 and 12 below rely on.
  std::string hex = fmt::format("{:016x}{:016x}", high, low);
  myGUID = fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20, 12));
  Analytics::CollectData(AnalyticDataPackage::run_started, AnalyticData::run_id, myGUID);
  engine::Log::info(myGUID);
}

// Trims white space at both ends, then one trailing comma: " 3,7, " becomes "3,7".
std::string GI::GetPerkSetString(const std::string& value) {
  if (value.empty()) return value;
  // The unsigned char parameter matters, because isspace is undefined for negative char values.
  auto is_space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(value.begin(), value.end(), is_space);
  auto last = std::find_if_not(value.rbegin(), value.rend(), is_space).base();
  // In a text of only white space the two ends cross, and the result is empty.
  std::string trimmed = first < last ? std::string(first, last) : std::string();
  if (!trimmed.empty() && trimmed.back() == ',') trimmed.pop_back();
  return trimmed;
}

// Drops the clock's fraction before subtracting: a start of 100 and a clock of 161.8 give 61. The
// result is also stored.
int GI::calculate_the_run_time() {
  time_that_run_took = static_cast<int32_t>(engine::Time::unscaled_time()) - time_the_run_start;
  return time_that_run_took;
}

}  // namespace vorlash
