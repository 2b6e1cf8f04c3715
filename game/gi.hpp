#pragma once
// The game instance: every value that outlives one room, as static members. There is exactly one
// copy per process; screens and components read and write these members directly.
//
// Lifetimes: services and the host object `go` live for the whole process; `menu`, `player` and
// `loading_screen` point at objects that die with their scene, so they are weak handles that read
// as null once destroyed. Run members are reset by the run lifecycle; meta progression is saved.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/date_time.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "game/loading_bracket.hpp"
#include "game/power.hpp"
#include "game/upgrade.hpp"

namespace vorlash {

struct Player_Config;
struct PersistentRunData;
struct World;
struct Startup_Systems;
class Active_Level;
class WorldServices;
class ContentSource;
class AttributionEvents;
class SessionStartData;
class Hero;
class LoadingScreen;

enum class UX_Mode : int32_t { NORMAL = 0, GO_TO_TUTORIAL = 1 };

struct GI {
  // --- Services and components ---
  static inline engine::ObjectRef go;
  static inline WorldServices* world_system = nullptr;
  static inline ContentSource* remote_config = nullptr;
  static inline engine::Ref<engine::Component> attribution_sdk;
  static inline engine::Ref<AttributionEvents> attribution_events;
  static inline engine::Ref<SessionStartData> analytics_session_start;
  static Player_Config config;
  static PersistentRunData persistentRunData;
  static Active_Level& level;
  static inline engine::Ref<engine::Component> menu;
  static inline engine::Ref<Hero> player;
  static inline engine::Ref<LoadingScreen> loading_screen;

  // --- Zone and room progress (global zone indices: 0 tutorial, then five per world) ---
  static inline int32_t world_to_play = 0;
  static inline int32_t current_world_index = 0;
  static inline std::shared_ptr<World> current_world;  // private copy of the zone being played
  static inline int32_t current_level_sequence = 0;
  static inline int32_t current_level = 0;
  static inline int32_t last_unlocked_world = 0;
  static inline int32_t Last_world_index = 0;
  static inline engine::Vec3 player_start_pos{};

  // --- Difficulty ---
  static inline int32_t dynamic_difficulty_factor = 0;
  static inline float dynamic_difficulty_percent = 0.5f;

  // --- Currencies and meta progression ---
  static inline int32_t lives = 0;
  static inline int32_t crystals = 0;
  static inline int32_t gold = 0;
  static inline int32_t player_level = 0;
  static inline int32_t player_xp = 0;
  static inline std::array<int32_t, Upgrade::COUNT> upgrades{};
  static inline std::array<int32_t, POWER_COUNT> power_uses_left{};
  static inline std::array<bool, POWER_COUNT> unlocked_powers{};
  static inline std::array<bool, POWER_COUNT> power_tutorials_shown{};
  static inline bool is_premium = false;
  static inline int32_t sucessfullPurchases = 0;
  static inline std::string improved_attributes;

  // --- Timers (UTC) ---
  static inline engine::DateTime last_life_time{};
  static inline engine::DateTime last_recorded_time{};
  static inline engine::DateTime last_interstitial_time{};
  static inline engine::DateTime last_ad_revive_time{};
  static inline engine::DateTime last_ad_merchant_time{};
  static inline engine::DateTime last_ad_reroll_time{};

  // --- Run identity and statistics ---
  static inline std::string myGUID;
  static inline int32_t revives_this_run = 0;
  static inline int32_t enemies_count = 0;
  static inline int32_t time_the_run_start = 0;
  static inline int32_t time_that_run_took = 0;
  static inline int32_t frost_nova_used = 0;
  static inline int32_t armageddon_used = 0;
  static inline int32_t invincibility_used = 0;
  static inline std::string angel_perks_chosen;
  static inline std::string perks_chosen;
  static inline float time_that_the_player_played_the_game = 0;

  // --- Session statistics ---
  static inline int32_t todaySessions = 0;
  static inline int32_t totalSessions = 0;
  static inline int32_t totalRuns = 0;
  static inline int32_t wonRuns = 0;

  // --- Hand-over from a finished run to the menu ---
  static inline bool WaitingForWellDonePanel = false;
  static inline bool WaitingForLevelUpEnd = false;
  // The run ended with an interstitial: the menu that loads next shows its ad notice.
  static inline bool WaitingForAdAdvise = false;
  static inline int32_t WaitingForCompletedWorldPanel = 0;
  static inline float TemporaryXP = 0;
  static inline int32_t TemporaryLevel = 0;
  static inline float TemporaryCrystals = 0;
  static inline int32_t TemporaryGold = 0;

  // --- Loading ---
  // Main thread only, like everything here.
  static inline int32_t loading_count = 0;
  static inline int32_t max_loading_count = 0;
  static inline bool is_loading = false;
  // Null when no callback waits (callbacks run in the order they were appended).
  static inline std::unique_ptr<std::vector<std::function<void()>>> onFinishLoad;
  static inline bool first_load_of_this_instance = true;
  // The bracket of the change of scene under way (start-up, the room exit, the way back to the
  // menu), held until whoever finishes the change closes it: the menu or the room builder.
  static inline LoadingBracket scene_change_bracket;

  // --- Screens and mode ---
  static inline std::string current_screen;
  static inline std::string previous_screen;
  static inline UX_Mode ux_mode = UX_Mode::NORMAL;

  // The program's release, as `--version` prints it; the program sets it before anything reports it.
  static inline std::string application_version;

  // --- Version numbers (nothing reads them) ---
  static inline int32_t MAJOR_VERSION = 0;
  static inline int32_t MINOR_VERSION = 0;
  static inline int32_t PATCH_VERSION = 0;
  static inline int32_t INTERNAL_VERSION = 0;

  // --- Saved or set but read by nothing yet ---
  static inline int32_t world = 0;
  static inline int32_t zone = 0;
  static inline std::string sourceStart;
  static inline std::string sourceEnd;
  static inline int32_t player_xp_not_leveled_up = 0;

  // --- Start-up (game/game_init.cpp) ---
  static void game_init_before_splash_screen();
  static void game_init_before_scene_load();
  static void game_init_after_scene_load(const Startup_Systems& systems);

  // --- Loading bracket and screens (game/loading.cpp) ---
  static void show_loading_screen();
  static void hide_loading_screen();
  static void set_loading(bool value);
  static void notify_screen_changed(const std::string& screenName);
  static void increase_sessions_count();
  static void reset();

  // --- Run lifecycle and economy (game/run_lifecycle.cpp) ---
  static void complete_level();
  static void finished_run(bool successful_run);
  static void on_run_end(bool successful_run);
  static void return_to_main_menu();
  static void gain_life(int amount);
  static void lose_life(int amount);
  static bool try_spend_crystals(int cost);
  static void get_xp(int amount);
  static void unlock_power_by_world(int worldIndex);
  static void increase_power_uses(int power, int uses);
  static bool is_last_level();
  // The room in play, from 1 within the zone: what the HUD and the pause screen call "ROOM n".
  // Not rooms_completed + 1, which leaves out the first room a save ever completes.
  static int32_t room_in_play() { return current_level > 1 ? current_level : 1; }
  static void CreateNewGUID();
  static std::string GetPerkSetString(const std::string& value);
  static int calculate_the_run_time();

  // Appends a callback to onFinishLoad (creating the list when null).
  static void add_on_finish_load(std::function<void()> callback);
  // Puts every member back to its initial value (tests, and a fresh start in one process).
  static void reset_static_state();
};

}  // namespace vorlash
