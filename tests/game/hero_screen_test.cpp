// What is drawn over play for the hero: the health bar above the world, and the on-screen
// controls in the lower corners of the safe area, hidden while keys play.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_store.hpp"
#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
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
    engine::AssetStore::instance().clear();
    vorlash::register_world_templates();
  }
  void TearDown() override {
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
  engine::Object* block = engine::AssetStore::instance().instantiate_now("env_forest_ground_middle", {at.x, at.y, -0.2f});
  ASSERT_NE(block, nullptr);
  block->transform().set_local_scale({4, 3, 1});
  tick();
  engine::Image image = shot();
  // The green of a full bar at its centre, not the block's earth.
  EXPECT_TRUE(near_colour(image, on_screen(bar->transform().position()), {80, 200, 90, 255}, 10));
}

}  // namespace
