// A boss fight in steady play allocates nothing per tick or per frame once warm: the dungeon's
// first boss room (a boss that calls no one in) with the in-run interface and the boss's bar over
// it, the hero running, jumping and firing while the boss shoots, hits and is hit, the camera
// framing them together and shaken by the blows, pointers at the screen's edge, drawn as the window
// draws it. The only allocations allowed are a text line drawn for the first time (the health
// number after a hit), once.
// A program of its own, since it links the heap counter.
#include "combat/weapon.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/view/scene_renderer.hpp"
#include "player/player.hpp"
#include "tests/game/world_fixture.hpp"
#include "tests/support/allocation_counter.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"
#include "world/zone_start.hpp"

namespace {

using vorlash::GI;

class BossFightAlloc : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    vorlash::register_player_with_run_ui();
  }
  void TearDown() override {
    vorlash::forget_run_ui();
    WorldTest::TearDown();
  }
  // Runs right and left and jumps now and then, by keys; kept alive so the fight goes on.
  void play_tick() {
    ++frame_;
    if (frame_ % 90 == 0) {
      engine::Input::queue_key(right_ ? engine::Key::D : engine::Key::A, false);
      right_ = !right_;
      engine::Input::queue_key(right_ ? engine::Key::D : engine::Key::A, true);
    }
    if (frame_ % 40 == 0) engine::Input::queue_key(engine::Key::W, true);
    if (frame_ % 40 == 8) engine::Input::queue_key(engine::Key::W, false);
    eng->tick();
    if (GI::player && GI::player->health < 100) GI::player->health = GI::player->max_health();
  }
  engine::ScopedBinding<vorlash::RunHud> real_hud{vorlash::run_screen_bindings().hud};
  int frame_ = 0;
  bool right_ = false;
};

TEST_F(BossFightAlloc, PlayingAndDrawingABossFightAllocatesNothingOnceWarm) {
  vorlash::WorldSystem::first_room = "3_10";
  GI::last_unlocked_world = 11;
  vorlash::resume_or_start_zone(11);
  ASSERT_TRUE(tick_until([&] {
    return engine::SceneManager::active_scene() == 1 && GI::player && GI::loading_count == 0 &&
           ws->loading_addressables == 0 && !GI::level.enemys.empty();
  }));
  ASSERT_EQ(GI::persistentRunData.level_name, "3_10");
  // The hero fires and hits all along, but deals nothing: a boss's death is an event, not play.
  // Past the block by the entry, in sight of the boss.
  vorlash::Player::current()->no_damage = true;
  vorlash::Player::current()->teleport_player({2, 0.2f, 0});
  auto renderer = engine::SdlRenderer::create_offscreen(480, 270);
  ASSERT_NE(renderer, nullptr);
  engine::SceneRenderer scene;
  long playing = 0, drawing = 0, interface = 0;
  int held = 0;
  auto frame = [&] {
    long a = test_support::allocation_count();
    play_tick();
    long b = test_support::allocation_count();
    uint64_t lines_before_world = renderer->text_cache().rasterisations();
    scene.draw(*renderer, eng->world(), 0.5f);
    long c = test_support::allocation_count();
    uint64_t lines_before_interface = renderer->text_cache().rasterisations();
    engine::ui::Canvas::draw_all(*renderer);
    renderer->end_frame();
    long d = test_support::allocation_count();
    playing += b - a;
    held += engine::Time::pace() == 0;
    if (lines_before_interface == lines_before_world) drawing += c - b;
    if (renderer->text_cache().rasterisations() == lines_before_interface) interface += d - c;
  };
  // Past the entrance's hold, the first volleys and hits, with every pool grown.
  for (int i = 0; i < 900; ++i) frame();
  ASSERT_FALSE(engine::Time::is_paused()) << "the entrance let play go";
  playing = drawing = interface = 0;
  held = 0;
  const vorlash::Weapon::Tally fired = vorlash::Player::current()->weapon->tally;
  const int deaths_before = vorlash::Player::current()->death_menu_count;
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(playing, 0) << "allocations in 600 ticks of a boss fight";
  EXPECT_EQ(drawing, 0) << "allocations drawing its world, beyond new text lines";
  EXPECT_EQ(interface, 0) << "allocations drawing its interface, beyond new text lines";
  EXPECT_GT(vorlash::Player::current()->weapon->tally.hits, fired.hits) << "the hero hit the boss";
  EXPECT_GT(held, 0) << "blows landed, with their hit-stops";
  EXPECT_EQ(vorlash::Player::current()->death_menu_count, deaths_before);
  EXPECT_FALSE(GI::level.enemys.empty()) << "the boss still fights";
}

}  // namespace
