// Steady play in a built room allocates nothing per tick: the hero runs and jumps among the
// room's enemies, platforms and exit, firing at them, with the camera and on-screen controls alive,
// while the enemies move, shoot and hit it; drawn as the window draws it (the world's looks, then
// the canvases) it still allocates nothing per frame.
// A program of its own, since it links the heap counter.
#include "combat/weapon.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/view/scene_renderer.hpp"
#include "player/player.hpp"
#include "tests/game/world_fixture.hpp"
#include "tests/support/allocation_counter.hpp"
#include "world/zone_start.hpp"

namespace {

using vorlash::GI;

class SteadyRoom : public WorldTest {
 protected:
  bool room_ready() const {
    return engine::SceneManager::active_scene() == 1 && GI::player && GI::loading_count == 0 &&
           ws->loading_addressables == 0 && !GI::level.enemys.empty();
  }
  // Runs right and left and jumps now and then, by keys, as a player would.
  void play(int ticks_to_run) {
    for (int i = 0; i < ticks_to_run; ++i) {
      ++frame_;
      if (frame_ % 90 == 0) {
        engine::Input::queue_key(right_ ? engine::Key::D : engine::Key::A, false);
        right_ = !right_;
        engine::Input::queue_key(right_ ? engine::Key::D : engine::Key::A, true);
      }
      if (frame_ % 40 == 0) engine::Input::queue_key(engine::Key::W, true);
      if (frame_ % 40 == 8) engine::Input::queue_key(engine::Key::W, false);
      eng->tick();
      // The room's enemies hurt the hero; it is kept alive so the room stays in play, while
      // every hit still runs the whole damage path.
      if (GI::player && GI::player->health < 100) GI::player->health = GI::player->max_health();
    }
  }
  int frame_ = 0;
  bool right_ = false;
};

TEST_F(SteadyRoom, DrawingARoomAllocatesNothingOnceWarm) {
  GI::last_unlocked_world = 1;
  vorlash::resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] { return room_ready(); }));
  engine::Time::set_time_scale(1);
  // Small, so the software rasteriser keeps the test quick; the frame holds the same looks.
  auto renderer = engine::SdlRenderer::create_offscreen(480, 270);
  ASSERT_NE(renderer, nullptr);
  engine::SceneRenderer scene;
  // Only the drawing is counted here; the ticks between frames have a test of their own.
  long drawing = 0;
  auto frame = [&] {
    play(1);
    long before = test_support::allocation_count();
    scene.draw(*renderer, eng->world(), 0.5f);
    engine::ui::Canvas::draw_all(*renderer);
    renderer->end_frame();
    drawing += test_support::allocation_count() - before;
  };
  for (int i = 0; i < 200; ++i) frame();
  size_t looks = scene.last_drawn();
  drawing = 0;
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(drawing, 0) << "allocations while drawing 120 frames";
  EXPECT_GT(looks, 10u) << "the room's ground, backdrop, hero and enemies were drawn";
  EXPECT_GT(scene.last_shapes(), 100u);
}

TEST_F(SteadyRoom, PlayingARoomAllocatesNothingOnceWarm) {
  GI::last_unlocked_world = 1;
  vorlash::resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] { return room_ready(); }));
  engine::Time::set_time_scale(1);  // past the starting perk, which nobody answers here
  // The hero fires and hits all along, but deals nothing: deaths are events, not steady play.
  vorlash::Player::current()->no_damage = true;
  play(600);
  float x_before = GI::player->transform().position().x;
  long before = test_support::allocation_count();
  const vorlash::Weapon::Tally fired = vorlash::Player::current()->weapon->tally;
  play(600);
  EXPECT_EQ(test_support::allocation_count() - before, 0) << "allocations in 600 ticks of play";
  ASSERT_TRUE(GI::player);
  EXPECT_NE(GI::player->transform().position().x, x_before) << "the hero really played";
  const vorlash::Weapon::Tally& now = vorlash::Player::current()->weapon->tally;
  EXPECT_GT(now.volleys, fired.volleys) << "and fired";
  EXPECT_GT(now.hits, fired.hits) << "and hit";
}

}  // namespace
