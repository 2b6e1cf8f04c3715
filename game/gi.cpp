#include "game/gi.hpp"

#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/records/worlds.hpp"
#include "game/save/persistent_run_data.hpp"

namespace vorlash {

Player_Config GI::config;
PersistentRunData GI::persistentRunData;

namespace {
Active_Level& the_level() {
  static Active_Level level;
  return level;
}
}  // namespace

Active_Level& GI::level = the_level();

void GI::add_on_finish_load(std::function<void()> callback) {
  if (!onFinishLoad) onFinishLoad = std::make_unique<std::vector<std::function<void()>>>();
  onFinishLoad->push_back(std::move(callback));
}

void GI::reset_static_state() {
  go = {};
  world_system = nullptr;
  remote_config = nullptr;
  attribution_sdk = nullptr;
  attribution_events = nullptr;
  analytics_session_start = nullptr;
  config = Player_Config();
  persistentRunData = PersistentRunData();
  level = Active_Level();
  menu = {};
  player = {};
  loading_screen = {};
  world_to_play = current_world_index = current_level_sequence = current_level = 0;
  current_world.reset();
  last_unlocked_world = Last_world_index = 0;
  player_start_pos = {};
  dynamic_difficulty_factor = 0;
  dynamic_difficulty_percent = 0.5f;
  lives = crystals = gold = player_level = player_xp = 0;
  upgrades.fill(0);
  power_uses_left.fill(0);
  unlocked_powers.fill(false);
  power_tutorials_shown.fill(false);
  is_premium = false;
  sucessfullPurchases = 0;
  improved_attributes.clear();
  last_life_time = last_recorded_time = last_interstitial_time = {};
  last_ad_revive_time = last_ad_merchant_time = last_ad_reroll_time = {};
  myGUID.clear();
  revives_this_run = enemies_count = time_the_run_start = time_that_run_took = 0;
  frost_nova_used = armageddon_used = invincibility_used = 0;
  angel_perks_chosen.clear();
  perks_chosen.clear();
  time_that_the_player_played_the_game = 0;
  todaySessions = totalSessions = totalRuns = wonRuns = 0;
  WaitingForWellDonePanel = WaitingForLevelUpEnd = false;
  WaitingForCompletedWorldPanel = 0;
  TemporaryXP = 0;
  TemporaryLevel = 0;
  TemporaryCrystals = 0;
  TemporaryGold = 0;
  loading_count = max_loading_count = 0;
  is_loading = false;
  onFinishLoad.reset();
  first_load_of_this_instance = true;
  current_screen.clear();
  previous_screen.clear();
  ux_mode = UX_Mode::NORMAL;
  world = zone = 0;
  sourceStart.clear();
  sourceEnd.clear();
  purchasing_manager = nullptr;
  player_xp_not_leveled_up = 0;
}

}  // namespace vorlash
