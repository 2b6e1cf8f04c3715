// The campaign map worked as a player does: the zone buttons of the world in view, a swipe that
// throws the strip and the spring that brings it back to a world reached, and the keys and the
// pad moving it one world at a time.
#include <cmath>
#include <set>

#include "tests/menu/menu_fixture.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/menu_sprites.hpp"

namespace {

using vorlash::GI;

class CampaignTest : public MenuTest {
 protected:
  // The map opened from the main screen's ZONES button.
  void open_map(int unlocked, int world_to_play = -1) {
    write_player_save([&] { GI::last_unlocked_world = unlocked; });
    start();
    if (world_to_play >= 0) GI::world_to_play = world_to_play;  // as chosen on an earlier visit
    click(menu().map_button.get());
    ASSERT_TRUE(map().is_shown());
  }
  static vorlash::CampaignScreen& map() { return *menu().campaign_screen; }
  void press_zone(int zone) { click(button(map().object(), "zone_" + std::to_string(zone + 1))); }
  static std::vector<std::string> pictures() {
    std::vector<std::string> out;
    for (const auto& z : map().zones) out.push_back(z->sprite);
    return out;
  }
  static float zone_size(int zone) {
    return map().zones[static_cast<size_t>(zone)]->object().get_component<engine::ui::RectTransform>()->size_delta.x;
  }
  // A pointer dragged across the strip from `from` to `to` in `steps` moves, one per tick.
  void swipe(float from, float to, int steps) {
    const float y = map().strip_button->object().get_component<engine::ui::RectTransform>()->rect().center().y;
    engine::Input::queue_pointer({engine::PointerPhase::Down, 0, {from, y}});
    eng->tick();
    for (int i = 1; i <= steps; ++i) {
      engine::Input::queue_pointer({engine::PointerPhase::Move, 0, {from + (to - from) * i / steps, y}});
      eng->tick();
    }
    engine::Input::queue_pointer({engine::PointerPhase::Up, 0, {to, y}});
    eng->tick();
  }
};

using namespace vorlash;

TEST_F(CampaignTest, WithZoneSevenReachedTheSecondWorldOffersItsFirstTwoZones) {
  open_map(7, 6);
  EXPECT_EQ(map().title.get(), "2 - STARDUST GRAVEYARD");
  EXPECT_EQ(pictures(), (std::vector<std::string>{kZoneSelected, kZoneToPlay, kZoneLocked, kZoneLocked, kZoneLocked}));
  EXPECT_EQ(zone_size(0), 120) << "the selected zone stands out";
  press_zone(3);
  EXPECT_EQ(GI::world_to_play, 6) << "a locked zone does nothing";
  press_zone(1);
  EXPECT_EQ(GI::world_to_play, 7);
  EXPECT_EQ(pictures(), (std::vector<std::string>{kZoneCleared, kZoneSelected, kZoneLocked, kZoneLocked, kZoneLocked}));
  EXPECT_EQ(zone_size(0), 100);
}

TEST_F(CampaignTest, AWorldPassedShowsEveryOtherZoneClearedAndNoneToPlay) {
  open_map(11, 6);
  EXPECT_EQ(pictures(),
            (std::vector<std::string>{kZoneSelected, kZoneCleared, kZoneCleared, kZoneCleared, kZoneCleared}));
  press_zone(4);
  EXPECT_EQ(GI::world_to_play, 10);
  EXPECT_EQ(pictures(),
            (std::vector<std::string>{kZoneCleared, kZoneCleared, kZoneCleared, kZoneCleared, kZoneSelected}));
}

TEST_F(CampaignTest, AHardSwipeTowardLockedWorldsNeverNamesThemAndSettlesOnTheFurthestReached) {
  open_map(7);  // world 2 is the furthest reached
  EXPECT_EQ(map().world_in_view(), 1);
  swipe(1700, 100, 4);
  std::set<std::string> titles;
  for (int i = 0; i < 240; ++i) {
    titles.insert(map().title.get());
    eng->tick();
  }
  EXPECT_EQ(titles, (std::set<std::string>{"2 - STARDUST GRAVEYARD"}));
  EXPECT_NEAR(map().map_p, -200, 1) << "back on the second world's place";
  EXPECT_NEAR(map().map_dp, 0, 1);
}

TEST_F(CampaignTest, ASwipeTowardTheFirstWorldChangesTheWorldInViewAndItsFirstZoneIsChosen) {
  open_map(11);  // world 3, zone 1
  EXPECT_EQ(map().world_in_view(), 2);
  swipe(700, 820, 12);  // a gentle push: the strip carries on a little over one world
  ASSERT_TRUE(tick_until([] { return map().world_in_view() == 1 && std::fabs(map().map_dp) < 1; }, 600));
  EXPECT_EQ(map().title.get(), "2 - STARDUST GRAVEYARD");
  EXPECT_EQ(GI::world_to_play, 6) << "the first zone of the world in view becomes the choice";
}

TEST_F(CampaignTest, ArrowsOnTheStripAndTheShouldersMoveOneWorldAtATime) {
  open_map(16);  // world 4 reached: worlds 1 to 4 open
  ASSERT_EQ(engine::ui::Navigation::focused(), map().strip_button.get()) << "the strip has the focus first";
  struct Step {
    const char* what;
    std::function<void()> press;
    int world;
  } steps[] = {
      {"left arrow", [&] { tap_key(engine::Key::Left); }, 2},
      {"d-pad left", [&] { tap_pad(engine::PadButton::DpadLeft); }, 1},
      {"left shoulder", [&] { tap_pad(engine::PadButton::LeftShoulder); }, 0},
      {"left at the first world", [&] { tap_key(engine::Key::Left); }, 0},
      {"right shoulder", [&] { tap_pad(engine::PadButton::RightShoulder); }, 1},
      {"right arrow", [&] { tap_key(engine::Key::Right); }, 2},
  };
  for (const Step& s : steps) {
    s.press();
    ticks(90);
    EXPECT_EQ(map().world_in_view(), s.world) << s.what;
    EXPECT_NEAR(map().map_p, -200.f * static_cast<float>(s.world), 2) << s.what;
    EXPECT_EQ(engine::ui::Navigation::focused(), map().strip_button.get()) << s.what << ": the focus stays";
  }
  tap_key(engine::Key::Down);
  EXPECT_NE(engine::ui::Navigation::focused(), map().strip_button.get()) << "down goes to the zones";
}

TEST_F(CampaignTest, PlayStartsTheChosenZone) {
  open_map(7, 6);
  press_zone(1);
  click(button(map().object(), "play_button"));
  ASSERT_TRUE(tick_until([] { return GI::player && engine::SceneManager::active_scene() == 1; }));
  EXPECT_EQ(GI::current_world_index, 7);
}

}  // namespace
