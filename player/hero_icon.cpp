#include "player/hero_icon.hpp"

#include <cmath>

#include "engine/render/sdl_renderer.hpp"
#include "engine/view/look.hpp"
#include "player/hero_look.hpp"

namespace vorlash {

using engine::Color;
using engine::Vec2;

namespace {

// World units across the icon: the hero is about 1.2 tall.
constexpr float kUnits = 1.6f;
// The software rasteriser draws hard edges; each icon pixel is the mean of this many squared.
constexpr int kSupersample = 4;

// Each pixel the mean of a `factor` × `factor` block, colours weighted by their alpha.
engine::Image shrink(const engine::Image& big, int factor) {
  engine::Image out;
  out.resize(big.width / factor, big.height / factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          engine::Rgba8 c = big.pixel(x * factor + i, y * factor + j);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      auto level = [&](double v) { return static_cast<uint8_t>(a > 0 ? std::lround(v / a) : 0); };
      out.set_pixel(x, y, {level(r), level(g), level(b), static_cast<uint8_t>(std::lround(a / (factor * factor)))});
    }
  return out;
}

}  // namespace

void draw_hero_icon(engine::Renderer& renderer, float side) {
  // World units, y up, (0, 0) at the icon's lower left.
  engine::WorldPainter p(renderer, {0, 0}, side / kUnits, side);
  const Vec2 centre{kUnits / 2, kUnits / 2};
  p.rect(centre, {kUnits * 0.94f, kUnits * 0.94f}, Color::rgb(40, 40, 52), kUnits * 0.2f);      // rim
  p.rect(centre, {kUnits * 0.86f, kUnits * 0.86f}, Color::rgb(246, 158, 104), kUnits * 0.17f);  // evening sky
  p.circle({1.08f, 1.1f}, 0.24f, Color::rgb(255, 232, 168), engine::Roundness::Fine);           // the sun
  // A board of the rooms' one-way platforms below, the hero jumping off it with the gun raised.
  p.rect({0.8f, 0.25f}, {0.96f, 0.11f}, Color::rgb(104, 68, 40), 0.02f);
  p.rect({0.8f, 0.26f}, {0.92f, 0.07f}, Color::rgb(164, 112, 64));
  p.set_frame({0.64f, 0.3f}, 0, {0.86f, 0.86f});
  draw_hero(p, {.grounded = false, .rising = true, .aim_deg = 28.f}, HeroColours{});
}

engine::Image hero_icon_image(int side) {
  const int big = side * kSupersample;
  auto renderer = engine::SdlRenderer::create_offscreen(big, big);
  engine::Image image;
  if (!renderer) return image;
  renderer->begin_frame(Color::clear());
  draw_hero_icon(*renderer, static_cast<float>(big));
  renderer->end_frame();
  if (!renderer->capture(image)) return {};
  return shrink(image, kSupersample);
}

}  // namespace vorlash
