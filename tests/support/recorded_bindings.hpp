#pragma once
// Recorders of their own for every interface the game's lower layers call, bound for a test's
// scope: they note what was asked and answer as a game without those screens would (a death
// ends the run, the experience is granted at once, no shop opens). A test that plays a screen
// binds the real one over the recorder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/binding.hpp"
#include "engine/core/time.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/menu_screens.hpp"
#include "game/offer_screens.hpp"
#include "game/power_bar.hpp"
#include "game/run_hud.hpp"
#include "game/run_stops.hpp"
#include "game/save/persistent_run_data.hpp"

namespace recorded {

struct Offers : vorlash::OfferScreens {
  int starting_perks = 0, level_ups = 0, angels = 0, merchants = 0;
  void open_starting_perk() override { ++starting_perks; }
  void open_level_ups(int count) override { level_ups += count; }
  void open_angel() override { ++angels; }
  void open_merchant() override { ++merchants; }
  bool level_up_open() const override { return false; }
};

struct Hud : vorlash::RunHud {
  float health = -1, steps = -1;
  int xp_gains = 0, gold_gains = 0;
  int32_t xp_level_ups = 0;
  float xp_fraction = -1;
  int32_t gold = 0;
  bool grants_at_once = true;  // as the game does with no bar to fill
  void show_health(float fraction) override { health = fraction; }
  void show_health_steps(float s) override { steps = s; }
  void play_xp_gain(int32_t level_ups, float fraction) override {
    ++xp_gains;
    xp_level_ups = level_ups;
    xp_fraction = fraction;
    if (vorlash::Hero* hero = vorlash::GI::player.get(); grants_at_once && hero && level_ups > 0)
      hero->calculate_xp_gain_and_maybe_level_up();
  }
  void play_gold_gain(int32_t total) override {
    ++gold_gains;
    gold = total;
  }
  void finish_xp_gain() override {}
  void finish_gold_gain() override {}
};

struct Powers : vorlash::PowerBar {
  int shown = 0, hidden = 0, refreshes = 0, tutorials = 0;
  void show(bool s) override { ++(s ? shown : hidden); }
  void refresh() override { ++refreshes; }
  void show_tutorial(int32_t) override { ++tutorials; }
  bool press(int32_t) override { return false; }
};

struct Stops : vorlash::RunStops {
  int pauses = 0, revives = 0;
  // Without a revive screen a death ends the run, as the game does with none.
  std::function<void(bool show_ad)> on_revive = [](bool) {
    engine::Time::set_time_scale(1);
    vorlash::GI::persistentRunData.CopyData();
    vorlash::GI::lose_life(1);
    vorlash::GI::finished_run(false);
  };
  bool pause(bool paused) override {
    if (paused) ++pauses;
    return false;
  }
  void open_revive(bool show_ad) override {
    ++revives;
    if (on_revive) on_revive(show_ad);
  }
};

struct Menu : vorlash::MenuScreens {
  int shops = 0, ad_notices = 0;
  bool shop_opens = false;  // a test that plays a shop over a screen says so
  bool open_shop() override {
    ++shops;
    return shop_opens;
  }
  void show_ad_notice() override { ++ad_notices; }
  void refresh_shop() override {}
};

// All of them, bound while it lives.
struct Bindings {
  Offers offers;
  Hud hud;
  Powers powers;
  Stops stops;
  Menu menu;

  engine::ScopedBinding<vorlash::OfferScreens> offers_binding{offers};
  engine::ScopedBinding<vorlash::RunHud> hud_binding{hud};
  engine::ScopedBinding<vorlash::PowerBar> powers_binding{powers};
  engine::ScopedBinding<vorlash::RunStops> stops_binding{stops};
  engine::ScopedBinding<vorlash::MenuScreens> menu_binding{menu};
};

}  // namespace recorded
