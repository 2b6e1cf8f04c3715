#pragma once
// Hooks into the in-run screens (level-up screen, HUD pause, power menu, health bar) and the menu's
// advertisement notice, for the room and run code. Until those screens exist the hooks are no-ops
// that only record what was asked, so the run plays headless and tests can see the requests.
// A screen replaces the hook it implements when it is created.
#include <functional>

namespace vorlash {

struct RunHooks {
  // Level-up screen: open it (angel offer or level-up), and whether its object is active.
  static inline std::function<void(bool angel, bool canReroll, bool canAdReroll)> ShowScreen;
  static inline std::function<bool()> level_up_screen_active;
  // A run level-up: `count` levels to choose perks for.
  static inline std::function<void(int count)> LevelUp;
  // HUD.
  static inline std::function<void(bool pause)> PauseGame;
  static inline std::function<void(float fraction)> set_health_bar;
  static inline std::function<void(float steps)> set_health_steps;
  static inline std::function<void(int level_up_times, float new_xp_value)> play_xp_gain_animation;
  static inline std::function<void(int total_gold)> play_gold_gain_animation;
  static inline std::function<void()> gain_all_xp_immediately;
  static inline std::function<void()> gain_all_gold_immediately;
  // Power menu.
  static inline std::function<void(bool value)> show_powers;
  static inline std::function<void()> update_all_powers;
  static inline std::function<void(int power)> show_power_tutorial;
  // A power's key or pad button, pressed as its button on the bar is; false when no bar takes it.
  static inline std::function<bool(int power)> press_power_button;
  // Revive screen: offered when the hero dies (with its advertisement button or not).
  static inline std::function<void(bool show_ad)> show_revive_screen;
  // Menu: the notice after a run-end advertisement, and the shop.
  static inline std::function<void()> show_ad_advise;
  static inline std::function<void()> open_shop;

  // What was asked of the default hooks (tests and the run report read these).
  static inline int starting_perk_screens = 0;  // ShowScreen calls while no screen exists
  static inline int pauses = 0;                 // PauseGame(true) calls while no HUD exists
  static inline int declined_revives = 0;       // deaths that ended the run while no revive screen exists
  static inline int level_ups = 0;              // levels gained while no level-up screen exists
  // Set when the notice was asked for before a menu could show it; the next menu shows it.
  static inline bool ad_advise_pending = false;

  // Callers go through these: they fall back to the recording defaults when a hook is empty.
  static void show_screen(bool angel, bool canReroll, bool canAdReroll);
  static bool is_level_up_screen_active();
  static void level_up(int count);
  static void xp_gain(int level_up_times, float new_xp_value);
  static void gold_gain(int total_gold);
  static void all_xp_now();
  static void all_gold_now();
  static void pause_game(bool pause);
  static void health_bar(float fraction);
  // Opens the revive screen; while none exists the revive is declined: the run record is copied,
  // a life is spent and the run ends as lost.
  static void revive_screen(bool show_ad);
  static void health_steps(float steps);
  static void powers(bool value);
  static void refresh_powers();
  static void power_tutorial(int power);
  static bool press_power(int power);
  static void ad_advise();
  static void shop();
  // Forgets every hook and count (tests).
  static void reset();
};

}  // namespace vorlash
