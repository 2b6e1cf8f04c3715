// The menu allocates nothing per frame once shown: its main screen with the bobbing hint arrows
// and the top bar's recharge timer running, and the campaign map with its spring, ticked and drawn
// as the window draws them. (A label whose text changes, as the timer's does once a second, has
// its new line rasterised then.)
#include "engine/render/sdl_renderer.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "tests/support/allocation_counter.hpp"

namespace {

using vorlash::GI;

class MenuAlloc : public MenuTest {
 protected:
  // Ticks and draws `frames` frames; returns the allocations they made.
  long frames(engine::Renderer& renderer, int n) {
    long allocated = 0;
    for (int i = 0; i < n; ++i) {
      long before = test_support::allocation_count();
      eng->tick();
      renderer.begin_frame(engine::Color::black());
      engine::ui::Canvas::draw_all(renderer);
      renderer.end_frame();
      allocated += test_support::allocation_count() - before;
    }
    return allocated;
  }
};

TEST_F(MenuAlloc, TheMainScreenAndTheMapAllocateNothingPerFrameOnceShown) {
  engine::DateTime::set_fake_now(engine::DateTime::from_civil(2026, 3, 1, 8).ticks);
  write_player_save([] {
    GI::lives = 2;  // the timer runs
    GI::last_life_time = engine::DateTime::utc_now();
    GI::last_unlocked_world = 8;
    GI::gold = 5000;  // the talents' arrow bobs
  });
  start();
  auto renderer = engine::SdlRenderer::create_offscreen(480, 270);
  ASSERT_NE(renderer, nullptr);
  frames(*renderer, 60);
  EXPECT_EQ(frames(*renderer, 120), 0) << "allocations in 120 frames of the main screen";
  EXPECT_EQ(GI::lives, 2) << "no life came back meanwhile";

  click(menu().map_button.get());
  frames(*renderer, 60);
  auto move = [&](engine::PadButton shoulder) {
    engine::Input::queue_pad_button(shoulder, true);
    long n = frames(*renderer, 2);
    engine::Input::queue_pad_button(shoulder, false);
    return n + frames(*renderer, 88);  // the strip moves a world and settles
  };
  move(engine::PadButton::LeftShoulder);
  EXPECT_EQ(move(engine::PadButton::RightShoulder), 0) << "allocations while the strip moves and settles";
  EXPECT_EQ(frames(*renderer, 120), 0) << "allocations in 120 frames of the campaign map";
}

}  // namespace
