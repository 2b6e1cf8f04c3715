// The backdrops fill the screen about once: the sky stops at the hills' outline, and the
// overlapping hills fill their shared part once.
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
    double most;  // pixels filled per pixel of the screen
  };
  const Case cases[] = {
      // The sky and the hills once, the trees or graves over them, the sun or moon and clouds.
      {"forest", vorlash::Setting::Forest, 1.65},
      {"graveyard", vorlash::Setting::Graveyard, 1.35},
  };
  auto renderer = SdlRenderer::create_offscreen(640, 360);
  ASSERT_NE(renderer, nullptr);
  renderer->set_counting(true);
  for (const Case& c : cases) {
    for (int variant = 1; variant <= 5; ++variant) {
      World world;
      World::set_current(&world);
      Object* cam = create_object("camera");
      cam->add_component<Camera>();
      // Where the camera rests over a room's floor.
      cam->transform().set_local_position({0, 12.5f, 0});
      cam->transform().snap_interpolation();
      Object* sky = create_object("backdrop");
      sky->transform().set_local_position({0, 0, 50});
      sky->add_component<vorlash::BackdropLook>(c.setting, variant);
      renderer->reset_stats();
      render_test::draw_frame(*renderer, Color::black(), [&](Renderer& r) { SceneRenderer().draw(r, world, 1); });
      double overdraw = renderer->stats().pixels / (640.0 * 360.0);
      EXPECT_GT(overdraw, 0.99) << c.name << " " << variant << ": the whole screen is drawn";
      EXPECT_LT(overdraw, c.most) << c.name << " " << variant;
      world.clear();
      World::set_current(nullptr);
    }
  }
}

}  // namespace
