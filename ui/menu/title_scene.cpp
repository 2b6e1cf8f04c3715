#include "ui/menu/title_scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/view/look.hpp"
#include "player/hero_look.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Vec2;

// Places are measured from the right edge in shares of the height, and from the top, so the hilltop
// keeps beside the buttons' row; on a squarer screen, with less room right of the row, the scene is
// drawn smaller.
struct Place {
  float from_right, down;
};

// The crest's outline, left to right; with the screen's bottom it closes one convex shape.
// It starts low, so it rises out of the hills rather than standing on them as a block.
constexpr std::array<Place, 7> kCrest = {{{0.62f, 0.975f},
                                          {0.50f, 0.893f},
                                          {0.40f, 0.84f},
                                          {0.30f, 0.812f},
                                          {0.18f, 0.80f},
                                          {0.06f, 0.806f},
                                          {-0.01f, 0.82f}}};
constexpr Place kHeroFeet{0.13f, 0.802f};
constexpr float kHeroHeight = 0.2f;  // of the screen's height
constexpr Place kTorchFoot{0.27f, 0.81f};
constexpr float kTorchHeight = 0.15f;

// How much of its full size the scene takes at a width-over-height `aspect`: all of it from 16:9.
float scene_scale(float aspect) { return std::clamp((aspect - 1.f) / (16.f / 9.f - 1.f), 0.55f, 1.f); }

constexpr Color kCrestColour = Color{0.07f, 0.075f, 0.14f, 1};
constexpr Color kTorchLight = Color{1.0f, 0.62f, 0.25f, 1};

}  // namespace

void TitleScene::draw(engine::Renderer& r, const engine::ui::DrawArea& area) {
  const engine::Object* screen = shown_with.get();
  if (!screen || !screen->active_in_hierarchy()) return;
  const engine::Rect& d = area.pixels;
  const float full = d.size().y, h = full * scene_scale(d.size().x / std::max(full, 1.f));
  // Heights below the crest's top shrink toward it, so a smaller scene still stands on the hill.
  const float ground = kHeroFeet.down * full;
  auto at = [&](Place p) { return Vec2{d.max.x - p.from_right * h, d.min.y + ground + (p.down - kHeroFeet.down) * h}; };

  // The crest, and its rim where the torch catches it.
  std::array<Vec2, kCrest.size() + 2> crest{};
  for (size_t i = 0; i < kCrest.size(); ++i) crest[i] = at(kCrest[i]);
  crest[kCrest.size()] = {crest[kCrest.size() - 1].x, d.max.y};  // down to the screen's bottom
  crest[kCrest.size() + 1] = {crest[0].x, d.max.y};
  r.fill_polygon(crest, kCrestColour);
  const float rim = std::max(1.5f, h * 0.004f);
  for (size_t i = 1; i + 1 < kCrest.size(); ++i) {
    Vec2 a = crest[i], b = crest[i + 1];
    std::array<Vec2, 4> edge = {a, b, b + Vec2{0, rim}, a + Vec2{0, rim}};
    const bool by_the_torch = i == 2 || i == 3;
    r.fill_polygon(edge, kTorchLight.with_alpha(by_the_torch ? 0.55f : 0.3f));
  }

  // Two pines on the crest, the far one half off the edge.
  auto pine = [&](Place foot, float height) {
    Vec2 f = at(foot);
    float tall = height * h, wide = tall * 0.22f;
    std::array<Vec2, 3> low = {f + Vec2{-wide, -tall * 0.12f}, f + Vec2{wide, -tall * 0.12f},
                               f + Vec2{0, -tall * 0.7f}};
    std::array<Vec2, 3> top = {f + Vec2{-wide * 0.75f, -tall * 0.5f}, f + Vec2{wide * 0.75f, -tall * 0.5f},
                               f + Vec2{0, -tall}};
    r.fill_rect({f + Vec2{-wide * 0.12f, -tall * 0.14f}, f + Vec2{wide * 0.12f, 0}}, kCrestColour);
    r.fill_polygon(low, kCrestColour);
    r.fill_polygon(top, kCrestColour);
  };
  pine({0.02f, 0.83f}, 0.36f);
  pine({0.42f, 0.85f}, 0.22f);

  // The torch: its light first, then the post and a flame that flickers.
  const Vec2 foot = at(kTorchFoot), flame = foot - Vec2{0, kTorchHeight * h};
  const float flicker = 1 + 0.06f * std::sin(static_cast<float>(engine::Time::unscaled_time()) * 9.f) +
                        0.04f * std::sin(static_cast<float>(engine::Time::unscaled_time()) * 23.f);
  r.fill_glow(flame, 0.2f * h * flicker, kTorchLight.with_alpha(0.32f));
  const float post = std::max(2.f, h * 0.008f);
  r.fill_rect({{foot.x - post, flame.y}, {foot.x + post, foot.y}}, Color::rgb(70, 46, 30));
  r.fill_circle(flame + Vec2{0, -0.012f * h}, 0.016f * h * flicker, kTorchLight, engine::Roundness::Soft);
  r.fill_circle(flame + Vec2{0, -0.008f * h}, 0.008f * h * flicker, Color::rgb(255, 236, 160), engine::Roundness::Soft);

  // The hero, facing the valley with the gun half raised. The painter's world is the screen in the
  // hero's units, y up from the bottom.
  const float ppu = kHeroHeight * h / 1.25f;
  const Vec2 output = r.output_size();
  engine::WorldPainter painter(r, {0, 0}, ppu, output.y);
  const Vec2 feet = at(kHeroFeet);
  const HeroPose pose{.stride_phase = 0.5f, .aim_deg = 18.f};  // a step apart, as one stands on a slope
  painter.set_frame({feet.x / ppu, (output.y - feet.y) / ppu}, 0, {-1, 1});
  // Boots and gun warmed by the torch, so they part from the dark hill behind them.
  draw_hero(painter, pose, {.dark = Color::rgb(96, 72, 64)});
}

TitleScene* build_title_scene(engine::Transform* parent) {
  auto* rt = engine::ui::create_ui_object("title_scene", parent, engine::ui::RectLayout::stretch());
  return rt->object().add_component<TitleScene>();
}

}  // namespace vorlash
