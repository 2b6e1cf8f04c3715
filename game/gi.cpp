/*
 * Holds storage for the game-wide state, collects callbacks for the end of a load and puts the
 * state back to its starting values. The checks at the top stop the build when an array no longer
 * matches the number of perks, powers or conditions. The reset names its members by hand, so a new
 * one must be added there or its value carries over.
 */
#include "game/gi.hpp"

#include "fx/feedback.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/hero.hpp"
#include "game/records/worlds.hpp"
#include "game/run_damage.hpp"
#include "game/run_outcome.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/saved_state.hpp"

namespace vorlash {

// Arrays indexed by a perk, a power or a condition hold one entry for each.
static_assert(std::tuple_size_v<decltype(GI::upgrades)> == Upgrade::COUNT);
static_assert(std::tuple_size_v<decltype(GI::power_uses_left)> == POWER_COUNT);
static_assert(std::tuple_size_v<decltype(GI::unlocked_powers)> == POWER_COUNT);
static_assert(std::tuple_size_v<decltype(GI::power_tutorials_shown)> == POWER_COUNT);
static_assert(std::tuple_size_v<ConditionArray> == CONDITIONS_COUNT);
static_assert(std::tuple_size_v<decltype(Hero::run_upgrades)> == Upgrade::COUNT);

Player_Config GI::config;
PersistentRunData GI::persistentRunData;

namespace {
// A local static is built on the first call, so the reference below binds to a finished object
// that lasts as long as the program.
Active_Level& the_level() {
  static Active_Level level;
  return level;
}
}  // namespace

Active_Level& GI::level = the_level();

// The list is made only when the first callback arrives, so a null onFinishLoad means that none is
// waiting.
void GI::add_on_finish_load(std::function<void()> callback) {
  if (!onFinishLoad) onFinishLoad = std::make_unique<std::vector<std::function<void()>>>();
  onFinishLoad->push_back(std::move(callback));
}

void GI::reset_static_state() {
  Feedback::reset();
  // From here until start-up phase three runs again these are empty, so code that may run in
  // between must test them, as report_virtual_transaction does.
  go = {};
  world_system = nullptr;
  remote_config = nullptr;
  attribution_sdk = nullptr;
  attribution_events = nullptr;
  analytics_session_start = nullptr;
  config = Player_Config();
  persistentRunData = PersistentRunData();
  // GI::level is a reference, so this overwrites the one level object in place and references to
  // it stay valid.
  level = Active_Level();
  menu = {};
  player = {};
  loading_screen = {};
  reset_saved_members();
  RunOutcome::reset();
  current_world.reset();
  current_level_sequence = 0;
  Last_world_index = 0;
  player_start_pos = {};
  dynamic_difficulty_factor = 0;
  // Starts at one half, unlike the zeroed numbers around it.
  dynamic_difficulty_percent = 0.5f;
  improved_attributes.clear();
  enemies_count = time_the_run_start = time_that_run_took = 0;
  frost_nova_used = armageddon_used = invincibility_used = 0;
  RunDamage::reset();
  todaySessions = 0;
  WaitingForWellDonePanel = WaitingForLevelUpEnd = WaitingForAdAdvise = false;
  WaitingForCompletedWorldPanel = 0;
  TemporaryXP = 0;
  TemporaryLevel = 0;
  TemporaryCrystals = 0;
  TemporaryGold = 0;
  // Let go before the loading counts are zeroed, so nothing it might do to them can outlast the
  // reset.
  scene_change_bracket.abandon();
  loading_count = max_loading_count = 0;
  is_loading = false;
  // Waiting callbacks are thrown away without being called.
  onFinishLoad.reset();
  first_load_of_this_instance = true;
  current_screen.clear();
  previous_screen.clear();
  ux_mode = UX_Mode::NORMAL;
  world = zone = 0;
  sourceStart.clear();
  sourceEnd.clear();
  player_xp_not_leveled_up = 0;
}

}  // namespace vorlash
