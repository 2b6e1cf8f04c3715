// Shots and pickups are told apart by their edges as well as their colours: drawn on a mid-grey
// ground, an enemy's orb wears a dark ring always, and in high contrast its glow gives way to a
// heavier ring; a coin is edged darker than its gold, more heavily and in near black in high
// contrast.
#include <functional>

#include "enemies/bullet_enemy.hpp"
#include "enemies/droppable_movement.hpp"
#include "engine/render/image.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/view/look.hpp"
#include "fx/comfort.hpp"
#include "tests/enemies/enemy_fixture.hpp"

using namespace vorlash;

namespace {

constexpr int kSide = 200;
constexpr float kPixelsPerUnit = 200;  // a unit fills the frame: the orb's radius is 40 pixels

// Pixels darker than the grey ground by far (below `level` on average): an edge.
size_t dark_pixels(const engine::Image& img, int level = 50) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
    if (img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2] < 3 * level) ++n;
  return n;
}

// Pixels that are neither the ground nor dark nor the orb's own colours: a translucent glow.
size_t glow_pixels(const engine::Image& img) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
    const int r = img.pixels[i], g = img.pixels[i + 1], b = img.pixels[i + 2];
    if (r > 140 && g < 110 && b > 110 && !(r > 240 && b > 180)) ++n;  // pink over grey
  }
  return n;
}

engine::Image draw(engine::Look& look) {
  auto r = engine::SdlRenderer::create_offscreen(kSide, kSide);
  EXPECT_NE(r, nullptr);
  r->begin_frame(engine::Color::rgb(128, 128, 128));
  engine::WorldPainter painter(*r, {-0.5f, -0.5f}, kPixelsPerUnit, kSide);
  painter.set_frame({0, 0}, 0, {1, 1});
  look.draw(painter);
  r->end_frame();
  engine::Image img;
  EXPECT_TRUE(r->capture(img));
  return img;
}

struct Counts {
  size_t dark = 0, glow = 0;
};

Counts both(engine::Look& look, bool contrast) {
  Comfort::high_contrast = contrast;
  engine::Image img = draw(look);
  Comfort::high_contrast = false;
  return {dark_pixels(img), glow_pixels(img)};
}

TEST_F(EnemyTest, ShotsAndPickupsAreEdgedInDarkAndHeavierInHighContrast) {
  engine::Object* orb = engine::create_object("orb");
  auto* orb_look = orb->add_component<BulletEnemyLook>(engine::Color::rgb(255, 70, 200));
  Counts plain = both(*orb_look, false), contrast = both(*orb_look, true);
  EXPECT_GT(plain.dark, 200u) << "a dark ring round the orb";
  EXPECT_GT(contrast.dark, plain.dark * 3 / 2) << "a heavier ring";
  EXPECT_GT(plain.glow, 200u) << "the orb glows";
  EXPECT_LT(contrast.glow, plain.glow / 10) << "no glow in high contrast";

  engine::Object* coin = engine::create_object("coin_look");
  auto* coin_look = coin->add_component<CoinLook>();
  // Its everyday rim is a deep brown against the gold; in high contrast a wider, near-black one.
  const size_t coin_rim = dark_pixels(draw(*coin_look), 70);
  Counts coin_contrast = both(*coin_look, true);
  EXPECT_GT(coin_rim, 50u);
  EXPECT_GT(coin_contrast.dark, coin_rim * 3 / 2);
}

}  // namespace
