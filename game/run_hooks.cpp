/*
 * Routes requests from the run code to whichever screen has installed a hook, with a fallback for
 * some requests when the hook is empty. An installed hook replaces its fallback, so the counters
 * move only while that hook is empty, and requests without a fallback are dropped. Hooks and
 * counters are static, shared by the whole process, and keep their values until they are
 * reassigned or reset() runs.
 */
#include "game/run_hooks.hpp"

#include "engine/core/log.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"

namespace vorlash {

void RunHooks::show_screen(bool angel, bool canReroll, bool canAdReroll) {
  if (ShowScreen) return ShowScreen(angel, canReroll, canAdReroll);
  ++starting_perk_screens;
  engine::Log::infof("Level-up screen requested (angel {}, reroll {}, ad reroll {})", angel, canReroll, canAdReroll);
}

// With no hook installed the answer is false, so callers see no open screen.
bool RunHooks::is_level_up_screen_active() { return level_up_screen_active && level_up_screen_active(); }

void RunHooks::level_up(int count) {
  if (LevelUp) return LevelUp(count);
  // Adds levels, not calls: requests for 1 and then 2 leave 3.
  level_ups += count;
}

void RunHooks::xp_gain(int level_up_times, float new_xp_value) {
  if (play_xp_gain_animation) play_xp_gain_animation(level_up_times, new_xp_value);
}

void RunHooks::gold_gain(int total_gold) {
  if (play_gold_gain_animation) play_gold_gain_animation(total_gold);
}

void RunHooks::all_xp_now() {
  if (gain_all_xp_immediately) gain_all_xp_immediately();
}

void RunHooks::all_gold_now() {
  if (gain_all_gold_immediately) gain_all_gold_immediately();
}

void RunHooks::pause_game(bool pause) {
  if (PauseGame) return PauseGame(pause);
  // Only requests to pause are counted; a resume without a HUD leaves no trace.
  if (pause) ++pauses;
}

void RunHooks::health_bar(float fraction) {
  if (set_health_bar) set_health_bar(fraction);
}

void RunHooks::revive_screen(bool show_ad) {
  if (show_revive_screen) return show_revive_screen(show_ad);
  ++declined_revives;
  engine::Log::info("Revive declined: no revive screen");
  // The life is taken before finished_run, because the return to the menu that follows from it
  // calls save_save().
  GI::persistentRunData.CopyData();
  GI::lose_life(1);
  GI::finished_run(false);
}

void RunHooks::health_steps(float steps) {
  if (set_health_steps) set_health_steps(steps);
}

void RunHooks::powers(bool value) {
  if (show_powers) show_powers(value);
}

void RunHooks::refresh_powers() {
  if (update_all_powers) update_all_powers();
}

bool RunHooks::press_power(int power) { return press_power_button && press_power_button(power); }

void RunHooks::power_tutorial(int power) {
  if (show_power_tutorial) show_power_tutorial(power);
}

// The menu that should show the notice is still being loaded when the advertisement closes, so the
// request waits in a flag for the menu the new scene creates.
void RunHooks::ad_advise() {
  if (show_ad_advise) return show_ad_advise();
  ad_advise_pending = true;
}

void RunHooks::shop() {
  if (open_shop) return open_shop();
  engine::Log::info("Shop requested (no shop screen yet)");
}

// A new hook or counter has to be cleared here too, or it carries over into the next test.
void RunHooks::reset() {
  ShowScreen = {};
  level_up_screen_active = {};
  LevelUp = {};
  play_xp_gain_animation = {};
  play_gold_gain_animation = {};
  gain_all_xp_immediately = {};
  gain_all_gold_immediately = {};
  level_ups = 0;
  PauseGame = {};
  set_health_bar = {};
  set_health_steps = {};
  show_powers = {};
  update_all_powers = {};
  show_power_tutorial = {};
  press_power_button = {};
  show_ad_advise = {};
  open_shop = {};
  show_revive_screen = {};
  declined_revives = 0;
  starting_perk_screens = 0;
  pauses = 0;
  ad_advise_pending = false;
}

}  // namespace vorlash
