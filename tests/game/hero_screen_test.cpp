// What is drawn over play for the hero: the health bar above the world, and the on-screen
// controls in the lower corners of the safe area, hidden while keys play.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/assets/asset_store.hpp"
#include "engine/render/image.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/png_io.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "tests/game/player_fixture.hpp"
#include "world/templates/room_templates.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

bool near_colour(const engine::Image& image, Vec2 at, engine::Rgba8 want, int tolerance) {
  int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  return std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance &&
         std::abs(p[2] - want.b) <= tolerance;
}

class HeroScreenTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    engine::ui::SafeArea::set_insets({});
    engine::AssetStore::instance().clear();
    vorlash::register_world_templates();
  }
  void TearDown() override {
    engine::ui::SafeArea::set_insets({});
    engine::AssetStore::instance().clear();
    HeroTest::TearDown();
  }
  // The frame as the screenshot draws it.
  engine::Image shot() {
    auto path = std::filesystem::temp_directory_path() / ("vorlash_hero_screen_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(eng->screenshot(path.string()));
    engine::Image image;
    EXPECT_TRUE(engine::read_png(path.string(), image));
    std::filesystem::remove(path);
    return image;
  }
  static engine::ui::RectTransform* rect_of(engine::Object* o) {
    auto* rt = o ? o->get_component<engine::ui::RectTransform>() : nullptr;
    EXPECT_NE(rt, nullptr);
    return rt;
  }
  engine::ui::RectTransform* control(const char* name) { return rect_of(engine::World::current().find(name)); }
  engine::ui::Canvas* controls_canvas() {
    engine::Object* o = engine::World::current().find("controls");
    return o ? o->get_component<engine::ui::Canvas>() : nullptr;
  }
  void resize(int w, int h) {
    dynamic_cast<engine::NullRenderer*>(eng->renderer())->set_output_size({float(w), float(h)});
  }
  Vec2 on_screen(Vec3 world) {
    Vec2 size = eng->output_size();
    return engine::Camera::main()->view(1).world_to_screen(world.xy(), {{0, 0}, size});
  }
};

TEST_F(HeroScreenTest, HealthBarIsDrawnOverTheBlocksInFrontOfTheHero) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  // The room builder sets later blocks slightly nearer than earlier ones; a block built late
  // enough sits nearer than the hero. One of those, right where the bar floats:
  engine::Object* bar = engine::World::current().find("health_bar");
  ASSERT_NE(bar, nullptr);
  Vec3 at = bar->transform().position();
  engine::Object* block =
      engine::AssetStore::instance().instantiate_now("env_forest_ground_middle", {at.x, at.y, -0.2f});
  ASSERT_NE(block, nullptr);
  block->transform().set_local_scale({4, 3, 1});
  tick();
  engine::Image image = shot();
  // The green of a full bar at its centre, not the block's earth.
  EXPECT_TRUE(near_colour(image, on_screen(bar->transform().position()), {80, 200, 90, 255}, 10));
}

TEST_F(HeroScreenTest, ControlsSitInTheLowerCornersOfTheSafeAreaAtEveryShape) {
  floor();
  spawn();
  tick();
  struct Case {
    int width, height;
    engine::ui::Insets insets;
  } cases[] = {
      {1024, 768, {}},
      {1280, 720, {}},
      {1680, 720, {}},
      {1024, 768, {0, 0, 0, 40}},     // a system bar along the bottom
      {1680, 720, {90, 0, 120, 60}},  // a phone on its side: notch left, rounded corners
  };
  for (const Case& c : cases) {
    resize(c.width, c.height);
    engine::ui::SafeArea::set_insets(c.insets);
    tick();
    float scale = engine::ui::Canvas::scale();
    const float safe_right = c.width - c.insets.right, safe_bottom = c.height - c.insets.bottom;
    std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " insets " +
                       std::to_string(int(c.insets.left)) + "," + std::to_string(int(c.insets.right)) + "," +
                       std::to_string(int(c.insets.bottom));
    // The jump area keeps the same gap to the safe area's lower right corner, in canvas units.
    engine::Rect jump = control("jump_button")->screen_rect();
    EXPECT_NEAR(safe_right - jump.max.x, 70 * scale, 1) << what;
    EXPECT_NEAR(safe_bottom - jump.max.y, 70 * scale, 1) << what;
    // The stick's ring rests by the lower left corner, and the perk buttons stay on screen too.
    engine::Rect ring = control("background")->screen_rect();
    EXPECT_NEAR(ring.min.x - c.insets.left, 110 * scale, 1) << what;
    EXPECT_NEAR(safe_bottom - ring.max.y, 110 * scale, 1) << what;
    for (engine::Object* perk : {hero->button_dash, hero->button_levitate, hero->button_stomp}) {
      engine::Rect r = rect_of(perk)->screen_rect();
      EXPECT_LE(r.max.x, safe_right + 0.5f) << what << " " << perk->name;
      EXPECT_LE(r.max.y, safe_bottom + 0.5f) << what << " " << perk->name;
      EXPECT_GE(r.min.y, c.insets.top) << what << " " << perk->name;
    }
  }
}

TEST_F(HeroScreenTest, ControlsHideOnTheFirstKeyAndReturnOnAPressOnThem) {
  engine::ui::TouchControls::reset();
  floor();
  spawn();
  ASSERT_TRUE(settle());
  engine::ui::RectTransform* jump = control("jump_button");
  ASSERT_NE(jump, nullptr);
  engine::Rect area = jump->screen_rect();
  // Inside the round area, below its label.
  Vec2 probe{area.center().x, area.min.y + area.size().y * 0.85f};
  auto pixel = [&](const engine::Image& image) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(probe.y) * image.width + static_cast<size_t>(probe.x)) * 4];
    return engine::Rgba8{p[0], p[1], p[2], 255};
  };
  auto differs = [](engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
  };
  const engine::Rgba8 shown = pixel(shot());

  key(engine::Key::D, true);
  tick();
  key(engine::Key::D, false);
  tick();
  EXPECT_FALSE(controls_canvas()->visible);
  EXPECT_TRUE(differs(pixel(shot()), shown)) << "the jump area is still drawn";

  // A click in the sky is not a press on the controls.
  engine::Input::queue_pointer({engine::PointerPhase::Down, 0, {960, 200}});
  engine::Input::queue_pointer({engine::PointerPhase::Up, 0, {960, 200}});
  tick();
  EXPECT_FALSE(controls_canvas()->visible);

  // A touch on the hidden jump area brings the controls back and jumps as well.
  float y_before = pos().y;
  engine::Input::queue_pointer({engine::PointerPhase::Down, 1, jump->rect().center()});
  tick();
  EXPECT_TRUE(controls_canvas()->visible);
  tick(5);
  EXPECT_GT(pos().y, y_before + 0.1f) << "the press also jumped";
  engine::Input::queue_pointer({engine::PointerPhase::Up, 1, jump->rect().center()});
  tick();
  EXPECT_FALSE(differs(pixel(shot()), shown));

  // A pad hides them as the keyboard does: any button, or the stick out of its dead zone.
  struct PadUse {
    const char* what;
    std::function<void(bool)> use;
  } pad_uses[] = {
      {"pad B", [](bool on) { engine::Input::queue_pad_button(engine::PadButton::B, on); }},
      {"stick", [](bool on) { engine::Input::queue_pad_axis(engine::PadAxis::LeftX, on ? -0.6f : 0.f); }},
  };
  for (const PadUse& u : pad_uses) {
    u.use(true);
    tick();
    u.use(false);
    tick();
    EXPECT_FALSE(controls_canvas()->visible) << u.what;
    engine::Input::queue_pointer({engine::PointerPhase::Down, 1, jump->rect().center()});
    engine::Input::queue_pointer({engine::PointerPhase::Up, 1, jump->rect().center()});
    tick();
    EXPECT_TRUE(controls_canvas()->visible) << u.what;
  }
}

}  // namespace
