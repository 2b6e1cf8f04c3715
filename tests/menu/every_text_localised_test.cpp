// Every word the player reads comes from the text table: with each text of the table marked, the
// menu's screens and panels, a run's roulette, HUD, pause screen, settings, give-up question,
// revive screen and power shop are walked, and every label holding a letter must hold a mark. A
// caption written into the code instead of the table shows unmarked.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/world.hpp"
#include "engine/ui/text.hpp"
#include "game/power.hpp"
#include "game/run_stops.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/power_menu.hpp"
#include "ui/hud/revive_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/settings_screen.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace {

using vorlash::GI;

constexpr const char* kOpen = "\xc2\xab";  // «

void mark_the_table() {
  for (auto& [key, text] : vorlash::I18N::i18n_data) text = kOpen + text;
}

// The words of a label: its markup (<color=...>) left out.
std::string words_of(const std::string& text) {
  std::string out;
  bool in_tag = false;
  for (char c : text) {
    if (c == '<') in_tag = true;
    if (!in_tag) out += c;
    if (c == '>') in_tag = false;
  }
  return out;
}

// Labels on screen now with a word and no mark, by object name. A lone character is a key's name
// as printed on it ("A", "1"); the power shop is titled with the power's enum name.
std::vector<std::string> unmarked_labels() {
  std::vector<std::string> out;
  engine::World::current().for_each_component<engine::ui::Text>([&](engine::ui::Text& t) {
    const std::string words = words_of(t.text);
    for (int32_t p = 0; p < vorlash::POWER_COUNT; ++p)
      if (words == vorlash::power_name(p)) return;
    const bool has_letter = std::any_of(words.begin(), words.end(),
                                        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    if (has_letter && words.size() > 1 && t.text.find(kOpen) == std::string::npos)
      out.push_back(t.object().name + ": " + t.text);
  });
  return out;
}

class EveryTextLocalised : public MenuTest {};

TEST_F(EveryTextLocalised, TheMenuAndARunShowOnlyTextsOfTheTable) {
  write_player_save([] {
    GI::last_unlocked_world = 8;
    GI::player_level = 2;
    GI::player_xp = 300;
    GI::lives = 3;
    GI::crystals = 500;
    GI::last_life_time = engine::DateTime::utc_now();
  });
  start({}, [] { mark_the_table(); });
  // The in-run screens were built with the program, before the table was marked: again.
  engine::World::current().destroy_immediate(engine::World::current().find("run_screens"));
  vorlash::create_run_screens();
  auto check = [&](const char* where) { EXPECT_EQ(unmarked_labels(), std::vector<std::string>{}) << where; };
  check("main screen");
  const char* names[] = {"campaign", "talents", "shop", "settings", "refill_lives"};
  for (int screen = 1; screen <= 5; ++screen) {
    menu().change_to_screen(screen);
    ticks(3);
    check(names[screen - 1]);
  }
  menu().change_to_screen(0);
  GI::persistentRunData.accumulated_xp = 40;
  menu().wellDone->show();
  ticks(3);
  check("results");
  menu().wellDone->hide();
  menu().NewLevel->show();
  ticks(3);
  check("new level");
  menu().NewLevel->hide();
  ticks(1);

  // A run from PLAY: its starting perk, the room under the HUD, the pause and what opens from it.
  click(button(menu().main_screen->object(), "play_button"));
  ASSERT_TRUE(tick_until([] {
    auto* screen = vorlash::run_ui().level_up_menu.get();
    return screen && screen->state() == vorlash::LevelUpScreen::State::Choosing;
  })) << "the run offers its starting perk";
  check("starting perk");
  click(*vorlash::run_ui().level_up_menu->slots[0].root);
  ASSERT_TRUE(tick_until([] { return !engine::Time::is_paused(); }));
  seconds(1);
  check("room");
  tap_key(engine::Key::Escape);
  vorlash::PauseScreen& pause = *vorlash::RunScreens::pause_screen();
  ASSERT_TRUE(pause.is_shown());
  check("pause");
  click(pause.settingsButton);
  ticks(2);
  check("settings over the pause");
  tap_key(engine::Key::Escape);
  ticks(2);
  click(pause.returnButton);
  ASSERT_TRUE(pause.confirming());
  check("give-up question");
  tap_key(engine::Key::Escape);
  tap_key(engine::Key::Escape);
  ASSERT_FALSE(pause.is_shown());

  GI::unlocked_powers = {true, true, false};
  GI::power_uses_left = {0, 0, 0};
  engine::Bound<vorlash::PowerBar>::get().show(true);
  ticks(2);
  click(vorlash::RunScreens::power_menu()->powerButtons[0]->button);
  ASSERT_TRUE(vorlash::RunScreens::power_menu()->shop_open());
  check("power shop");
  vorlash::RunScreens::power_menu()->close_power_shop();

  vorlash::Player::current()->health = 0;
  engine::Bound<vorlash::RunStops>::get().open_revive(true);
  seconds(1.5f);
  check("revive");
}

}  // namespace
