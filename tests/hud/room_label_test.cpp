// The HUD and the pause screen name the room the hero is in, from the first room a save ever
// plays (which the run's count of completed rooms leaves out) to the zone's last.
#include "engine/scene/world.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"
#include "world/level_exit.hpp"

namespace vorlash {
namespace {

class RoomLabelTest : public RunScreensTest {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    register_player_with_run_ui();
    I18N::init_i18n_data();
  }
  void TearDown() override {
    forget_run_ui();
    RunScreensTest::TearDown();
  }
  engine::ScopedBinding<OfferScreens> real_offers{run_screen_bindings().offers};
  engine::ScopedBinding<RunHud> real_hud{run_screen_bindings().hud};
  static Level_Exit* room_exit() {
    engine::Object* o = engine::World::current().find("level_exit");
    return o ? o->get_component<Level_Exit>() : nullptr;
  }
  bool room_ready() const {
    return room_exit() && ws->loading_addressables <= 0 && GI::player && GI::loading_count == 0 &&
           engine::SceneManager::active_scene() == kRunScene && static_cast<bool>(run_ui().hud);
  }
  // Takes the first perk of an offer that is open (the zone's starting perk, a level-up).
  static void take_offers() {
    auto& offer = run_ui().level_up_menu;
    if (offer && offer->state() == LevelUpScreen::State::Choosing) offer->get_perk(0);
  }
  // Clears the room as a power would and walks onto its exit.
  void finish_room() {
    for (auto& e : GI::level.enemys)
      if (e) engine::destroy(&e->object());
    GI::level.enemys.clear();
    ticks(2);
    engine::Vec3 at = room_exit()->transform().position();
    hero().teleport_player({at.x, at.y - 0.5f, 0});
    ASSERT_TRUE(tick_until(
        [] {
          take_offers();  // the room's experience may fill the bar
          return !room_exit() || room_exit()->has_collided();
        },
        600));
  }
};

TEST_F(RoomLabelTest, EachRoomOfTheTutorialAndOfAZoneIsCountedOnce) {
  struct Zone {
    int index;
    int rooms;  // played here, from the first
  } zones[] = {{0, 4}, {1, 3}};
  for (const Zone& z : zones) {
    SCOPED_TRACE("zone " + std::to_string(z.index));
    GI::last_unlocked_world = std::max(GI::last_unlocked_world, z.index);
    resume_or_start_zone(z.index);
    for (int room = 1; room <= z.rooms; ++room) {
      SCOPED_TRACE("room " + std::to_string(room));
      ASSERT_TRUE(tick_until([&] { return room_ready(); }));
      ticks(3);
      if (run_ui().level_up_menu->is_open()) {
        ASSERT_TRUE(tick_until([] {
          take_offers();
          return !run_ui().level_up_menu->is_open();
        }));
      }
      EXPECT_EQ(run_ui().hud->room_label.text->text, "ROOM " + std::to_string(room));
      EXPECT_EQ(run_ui().hud->room_label.shadow->text, "ROOM " + std::to_string(room));
      engine::Bound<RunStops>::get().pause(true);
      ticks(1);
      EXPECT_EQ(pause().Room_text.text->text, "ROOM " + std::to_string(room));
      engine::Bound<RunStops>::get().pause(false);
      ticks(1);
      finish_room();
    }
    if (z.index == 0) {
      ASSERT_TRUE(tick_until([] { return engine::SceneManager::active_scene() == 0; }, 600));
    }
  }
}

}  // namespace
}  // namespace vorlash
