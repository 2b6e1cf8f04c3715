/*
 * Passes requests from the running game on to whichever screens exist, so callers need not hold
 * the screens themselves. Offers and the HUD use references stored by attach(), while the power
 * bar, pause and revive are looked up through RunScreens at every call. An absent screen is tested
 * for throughout: an offer is logged and dropped, a plain display call does nothing, and
 * experience and death have a substitute so that play can go on or end.
 */
#include "ui/hud/run_screen_bindings.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/save/persistent_run_data.hpp"
#include "player/player.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/power_menu.hpp"
#include "ui/hud/revive_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/run_ui.hpp"

namespace vorlash {

// One set for the whole program, built on the first call; attach() replaces the references an
// earlier rig left in it.
RunScreenBindings& run_screen_bindings() {
  static RunScreenBindings bindings;
  return bindings;
}

// --- Offers ---

void OfferScreensOnRig::attach(const RunUi& ui) {
  level_up_ = ui.level_up_menu;
  merchant_ = ui.merchant_menu;
}

LevelUpScreen* OfferScreensOnRig::level_up_screen(const char* asked_for) const {
  LevelUpScreen* screen = level_up_.get();
  // Every hero rig carries one; a hero without it is a broken build, and the offer is lost.
  if (!screen) engine::Log::errorf("Offers: no level-up screen for the {}", asked_for);
  return screen;
}

void OfferScreensOnRig::open_starting_perk() {
  if (LevelUpScreen* screen = level_up_screen("starting perk")) {
    // Counted only once a screen is found, so a lost offer does not enter the count.
    count(OfferSource::Start);
    screen->ShowScreen(false, true, true);
  }
}

// Three levels gained together count as three offers but make one announcement; zero or less opens
// nothing.
void OfferScreensOnRig::open_level_ups(int count_gained) {
  if (count_gained <= 0) return;
  if (LevelUpScreen* screen = level_up_screen("level-up")) {
    count(OfferSource::LevelUp, count_gained);
    screen->announce_level_ups(count_gained);
  }
}

void OfferScreensOnRig::open_angel() {
  if (LevelUpScreen* screen = level_up_screen("angel")) {
    count(OfferSource::Angel);
    screen->ShowScreen(true, false, false);
  }
}

void OfferScreensOnRig::open_merchant() {
  LevelUpScreen* screen = merchant_.get();
  if (!screen) {
    engine::Log::error("Offers: no merchant screen for the merchant");
    return;
  }
  count(OfferSource::Merchant);
  screen->ShowMerchantScreen();
}

// Looks at the level-up screen only; an open merchant does not count.
bool OfferScreensOnRig::level_up_open() const {
  LevelUpScreen* screen = level_up_.get();
  return screen && screen->is_open();
}

// --- HUD ---

void HudOnRig::attach(const RunUi& ui) { hud_ = ui.hud; }

void HudOnRig::show_health(float fraction) {
  if (HUD* h = hud_.get(); h && h->health_bar) h->health_bar->set_value(fraction);
}

void HudOnRig::show_health_steps(float steps) {
  if (HUD* h = hud_.get(); h && h->health_bar) h->health_bar->set_steps(steps);
}

void HudOnRig::play_xp_gain(int32_t level_ups, float fraction) {
  if (HUD* h = hud_.get()) return h->play_xp_gain_animation(level_ups, fraction);
  // No bar to fill: the levels are gained at once.
  if (Hero* hero = GI::player.get(); hero && level_ups > 0) hero->calculate_xp_gain_and_maybe_level_up();
}

void HudOnRig::play_gold_gain(int32_t total) {
  if (HUD* h = hud_.get()) h->play_gold_gain_animation(total);
}

void HudOnRig::finish_xp_gain() {
  HUD* h = hud_.get();
  Hero* hero = GI::player.get();
  if (!h || !hero) return;
  int32_t need = hero->get_xp_needed_to_level_up(hero->run_level);
  // The casts keep the fraction: 30 of 120 gives 0.25, where integer division would give 0. A need
  // of zero yields 0 instead of a division by it.
  h->gain_all_xp_immediately(need > 0 ? static_cast<float>(hero->xp_earned_this_zone) / static_cast<float>(need) : 0);
}

void HudOnRig::finish_gold_gain() {
  HUD* h = hud_.get();
  if (!h) return;
  Player* hero = Player::current();
  // Without a player the HUD settles on its own gold_target().
  h->gain_all_gold_immediately(hero ? hero->sc : h->gold_target());
}

// --- Power bar ---

void PowerBarOnScreen::show(bool shown) {
  if (PowerMenu* m = RunScreens::power_menu()) m->show_powers(shown);
}

void PowerBarOnScreen::refresh() {
  if (PowerMenu* m = RunScreens::power_menu()) m->update_all_powers();
}

void PowerBarOnScreen::show_tutorial(int32_t power) {
  if (PowerMenu* m = RunScreens::power_menu()) m->show_tutorial(power);
}

// False covers both a missing menu and a press the menu did not take.
bool PowerBarOnScreen::press(int32_t power) {
  PowerMenu* m = RunScreens::power_menu();
  return m && m->press(power);
}

// --- Pause and revive ---

bool RunStopsOnScreen::pause(bool paused) {
  // Without a pause screen the game is left as it is, and the result tells the caller so.
  if (!RunScreens::pause_screen()) return false;
  pause_game(paused);
  return true;
}

void RunStopsOnScreen::open_revive(bool show_ad) {
  if (ReviveScreen* screen = RunScreens::revive_screen()) return screen->SetReviveMenu(show_ad);
  // Nothing to offer a revive on: the death ends the run as a declined revive would, and the
  // menu that loads must not find the clock stopped.
  engine::Log::info("Revive declined: no revive screen");
  engine::Time::set_time_scale(1);
  // The same steps in the same order as the revive screen's own ending, so both deaths cost one
  // life and lose the run.
  GI::persistentRunData.CopyData();
  GI::lose_life(1);
  GI::finished_run(false);
}

}  // namespace vorlash
