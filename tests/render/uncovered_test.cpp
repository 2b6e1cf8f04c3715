// Far looks that ask for it are drawn only where nearer opaque covers leave the screen open: the
// frame comes out the same pixel for pixel, with fewer pixels filled when floors or walls span the
// view or stand on its bottom edge with pits between them, and nothing saved (but nothing lost)
// where a cover stands free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/look.hpp"
#include "engine/view/scene_renderer.hpp"
#include "tests/render/offscreen.hpp"

using namespace engine;

namespace {

// The sky: a gradient over the whole view.
class FarLook : public Look {
 public:
  void draw(WorldPainter& p) override {
    p.set_frame({0, 0}, 0, {1, 1});
    p.world_gradient(p.view_rect(), Color::rgb(40, 90, 200), Color::rgb(230, 200, 150));
  }
};

// A block of ground: one opaque rectangle in world units.
class BlockLook : public Look {
 public:
  explicit BlockLook(Rect world) : world_(world) {}
  void draw(WorldPainter& p) override {
    p.set_frame({0, 0}, 0, {1, 1});
    p.rect(world_.center(), world_.size(), Color::rgb(120, 80, 50));
  }
  bool opaque_cover(Rect& world) const override {
    world = world_;
    return true;
  }

 private:
  Rect world_;
};

struct Block {
  // Fractions of the view: left, bottom, right, top (beyond 0..1 reaches past its edges).
  float x0, y0, x1, y1;
  float z = 0;
};

struct Case {
  std::string name;
  std::vector<Block> blocks;
  bool saves;  // whether fewer pixels are filled with the clip
  // Whether what the ground leaves open is a rectangle, which the sky then fills exactly.
  bool exact = true;
  bool far_drawn = true;
};

class UncoveredTest : public testing::Test {
 protected:
  void SetUp() override { World::set_current(&world_); }
  void TearDown() override {
    world_.clear();
    World::set_current(nullptr);
  }

  // Draws the case's frame; `pixels` gets what was filled.
  Image draw(const Case& c, bool clip, double& pixels, size_t& drawn, bool with_sky = true) {
    world_.clear();
    Object* cam = create_object("camera");
    cam->add_component<Camera>();
    cam->transform().set_local_position({3, 12, 0});
    cam->transform().snap_interpolation();
    Rect view = cam->get_component<Camera>()->view().view_rect(renderer_->output_size());
    Object* sky = create_object("sky");
    sky->transform().set_local_position({0, 0, 50});
    if (with_sky) sky->add_component<FarLook>()->clip_to_uncovered = clip;
    for (const Block& b : c.blocks) {
      Vec2 size = view.size();
      Rect r{{view.min.x + size.x * b.x0, view.min.y + size.y * b.y0},
             {view.min.x + size.x * b.x1, view.min.y + size.y * b.y1}};
      Object* o = create_object("block");
      o->transform().set_local_position({0, 0, b.z});
      o->add_component<BlockLook>(r);
    }
    renderer_->reset_stats();
    Image img = render_test::draw_frame(*renderer_, Color::black(), [&](Renderer& r) {
      SceneRenderer scene;
      scene.draw(r, world_, 1);
      drawn = scene.last_drawn();
    });
    pixels = renderer_->stats().pixels;
    return img;
  }

  World world_;
  std::unique_ptr<SdlRenderer> renderer_ = SdlRenderer::create_offscreen(320, 180);
};

TEST_F(UncoveredTest, FarLooksFillOnlyWhatNearerCoversLeaveOpen) {
  ASSERT_NE(renderer_, nullptr);
  renderer_->set_counting(true);
  const double screen = 320.0 * 180.0;
  std::vector<Case> cases = {
      {"a floor across the bottom third", {{-0.1f, -0.2f, 1.1f, 0.33f}}, true},
      {"a floor and a wall on the left", {{-0.1f, -0.2f, 1.1f, 0.4f}, {-0.2f, -0.1f, 0.25f, 1.2f}}, true},
      {"a floor, a ceiling and walls on both sides",
       {{-0.1f, -0.2f, 1.1f, 0.3f}, {-0.1f, 0.85f, 1.1f, 1.2f}, {-0.2f, -0.1f, 0.2f, 1.2f}, {0.8f, -0.1f, 1.2f, 1.2f}},
       true},
      {"a step on the floor", {{0.5f, -0.2f, 1.1f, 0.5f}, {-0.1f, -0.2f, 1.1f, 0.3f}}, true},
      {"a floor short of the right edge", {{-0.1f, -0.2f, 0.9f, 0.33f}}, true},
      {"a pit between two floors", {{-0.1f, -0.2f, 0.45f, 0.33f}, {0.55f, -0.2f, 1.1f, 0.33f}}, true},
      {"a low step is not worth a part of its own",
       {{0.5f, -0.2f, 1.1f, 0.35f}, {-0.1f, -0.2f, 1.1f, 0.33f}},
       true,
       false},
      {"a block standing on the floor in a pit",
       {{-0.1f, -0.2f, 0.4f, 0.33f},
        {0.6f, -0.2f, 1.1f, 0.33f},
        {-0.1f, -0.2f, 1.1f, 0.1f},
        {0.45f, 0.1f, 0.55f, 0.2f}},
       true,
       false},
      {"a block behind the sky", {{-0.1f, -0.2f, 1.1f, 0.33f, 60.f}}, false},
      {"a block in the middle of the view", {{0.3f, 0.3f, 0.6f, 0.6f}}, false},
      {"ground over the whole view", {{-0.1f, -0.1f, 1.1f, 1.1f}}, true, true, false},
  };
  for (const Case& c : cases) {
    double plain_pixels = 0, clipped_pixels = 0, ground_pixels = 0;
    size_t plain_drawn = 0, clipped_drawn = 0, ground_drawn = 0;
    Image plain = draw(c, false, plain_pixels, plain_drawn);
    Image clipped = draw(c, true, clipped_pixels, clipped_drawn);
    Image ground = draw(c, true, ground_pixels, ground_drawn, false);
    ASSERT_TRUE(plain.valid() && clipped.valid()) << c.name;
    EXPECT_TRUE(plain.pixels == clipped.pixels) << c.name << ": the same frame either way";
    if (c.saves) {
      EXPECT_LT(clipped_pixels, plain_pixels - 0.1 * screen) << c.name;
      double open = 0;
      for (int y = 0; y < ground.height; ++y)
        for (int x = 0; x < ground.width; ++x) open += ground.pixel(x, y).r != 120;
      // The sky fills what the ground leaves open, give or take a row of rounding.
      if (c.exact) {
        EXPECT_NEAR(clipped_pixels - ground_pixels, open, 320.0 + 180.0) << c.name;
      }
    } else {
      EXPECT_NEAR(clipped_pixels, plain_pixels, 1.0) << c.name;
    }
    EXPECT_EQ(clipped_drawn, plain_drawn - (c.far_drawn ? 0 : 1)) << c.name << ": looks drawn";
  }
}

}  // namespace
