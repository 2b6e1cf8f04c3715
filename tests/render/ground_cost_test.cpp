// A block of ground fills its area about once: the body leaves out the cap and foot drawn over it,
// and what lies on it (specks, bricks, tufts, the outline) adds little.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/world.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/scene_renderer.hpp"
#include "tests/render/offscreen.hpp"
#include "world/templates/room_looks.hpp"

using namespace engine;
using Piece = vorlash::GroundLook::Piece;

namespace {

TEST(GroundCostTest, EachPieceFillsItsAreaAboutOnce) {
  struct Case {
    std::string name;
    vorlash::Setting setting;
    Piece piece;
    double most;  // pixels filled per pixel of the block
  };
  const Case cases[] = {
      {"a forest floor", vorlash::Setting::Forest, Piece::Top, 1.07},
      {"forest earth", vorlash::Setting::Forest, Piece::Middle, 1.06},
      {"a forest foot", vorlash::Setting::Forest, Piece::Bottom, 1.06},
      {"a frost floor", vorlash::Setting::Frost, Piece::Top, 1.07},
      {"a graveyard floor", vorlash::Setting::Graveyard, Piece::Top, 1.07},
      // Bricks on a body that shows between them as mortar.
      {"a forest wall", vorlash::Setting::Forest, Piece::Wall, 1.9},
      {"a dungeon floor", vorlash::Setting::Dungeon, Piece::Top, 1.9},
  };
  const int w = 640, h = 360;
  auto renderer = SdlRenderer::create_offscreen(w, h);
  ASSERT_NE(renderer, nullptr);
  renderer->set_counting(true);
  for (const Case& c : cases) {
    World world;
    World::set_current(&world);
    Object* cam = create_object("camera");
    Camera* camera = cam->add_component<Camera>();
    camera->background = Color::black();
    cam->transform().set_local_position({0, 0, 0});
    cam->transform().snap_interpolation();
    // A block 12 by 5 units in the middle of the view (which the camera centres 12.5 below itself),
    // wholly on screen.
    Object* block = create_object("block");
    block->transform().set_local_position({0, -12.5f, 0});
    block->transform().set_local_scale({12, 5, 1});
    block->transform().snap_interpolation();
    block->add_component<vorlash::GroundLook>(c.setting, c.piece);
    renderer->reset_stats();
    Image img =
        render_test::draw_frame(*renderer, Color::black(), [&](Renderer& r) { SceneRenderer().draw(r, world, 1); });
    // The block's on-screen area: the pixels it changed from the clear colour (tufts included).
    double area = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgba8 p = img.pixel(x, y);
        area += p.r + p.g + p.b > 0;
      }
    ASSERT_GT(area, 0.1 * w * h) << c.name << ": the block is drawn";
    EXPECT_LT(renderer->stats().pixels / area, c.most) << c.name;
    world.clear();
    World::set_current(nullptr);
  }
}

}  // namespace
