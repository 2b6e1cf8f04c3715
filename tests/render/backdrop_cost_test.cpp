// The backdrops fill the screen about once: the sky stops at the hills' outline, and the
// overlapping hills fill their shared part once; the dungeon's mortar is the frame's clear colour,
// so the stones alone are filled. Nowhere does the camera's own background show.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/world.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/scene_renderer.hpp"
#include "tests/render/offscreen.hpp"
#include "world/templates/room_looks.hpp"

using namespace engine;

namespace {

TEST(BackdropCostTest, EachSettingFillsTheScreenAboutOnce) {
  struct Case {
    std::string name;
    vorlash::Setting setting;
    double least, most;  // pixels filled per pixel of the screen
  };
  const Case cases[] = {
      // The sky and the hills once, the trees or graves over them, the sun or moon and clouds.
      {"forest", vorlash::Setting::Forest, 0.99, 1.65},
      {"graveyard", vorlash::Setting::Graveyard, 0.99, 1.35},
      {"frost", vorlash::Setting::Frost, 0.99, 1.5},
      {"dungeon", vorlash::Setting::Dungeon, 0.8, 1.15},
  };
  const Color unseen = Color::rgb(255, 0, 255);
  auto renderer = SdlRenderer::create_offscreen(640, 360);
  ASSERT_NE(renderer, nullptr);
  renderer->set_counting(true);
  for (const Case& c : cases) {
    for (int variant = 1; variant <= 5; ++variant) {
      World world;
      World::set_current(&world);
      Object* cam = create_object("camera");
      cam->add_component<Camera>()->background = unseen;
      // Where the camera rests over a room's floor.
      cam->transform().set_local_position({0, 12.5f, 0});
      cam->transform().snap_interpolation();
      Object* sky = create_object("backdrop");
      sky->transform().set_local_position({0, 0, 50});
      sky->add_component<vorlash::BackdropLook>(c.setting, variant);
      renderer->reset_stats();
      Image frame =
          render_test::draw_frame(*renderer, Color::black(), [&](Renderer& r) { SceneRenderer().draw(r, world, 1); });
      double overdraw = renderer->stats().pixels / (640.0 * 360.0);
      EXPECT_GT(overdraw, c.least) << c.name << " " << variant << ": the whole screen is drawn";
      EXPECT_LT(overdraw, c.most) << c.name << " " << variant;
      int background = 0;
      for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
          Rgba8 px = frame.pixel(x, y);
          background += px.r == 255 && px.g == 0 && px.b == 255;
        }
      EXPECT_EQ(background, 0) << c.name << " " << variant;
      world.clear();
      World::set_current(nullptr);
    }
  }
}

}  // namespace
