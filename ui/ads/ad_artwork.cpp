/*
 * Paints a house ad in layers from back to front: sky and hills first, then a skyline, a boss or a
 * perk icon, and last the frame. Sizes are fractions of the target rectangle, so the picture
 * scales with the widget. The creative supplies colours and a subject, which each painter reads in
 * its own way: a world digit, a key into the enemy looks, or a sprite name. Only the boss and the
 * perk depend on time.
 */
#include "ui/ads/ad_artwork.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemies/creature_looks.hpp"
#include "enemies/enemy_templates.hpp"
#include "engine/core/embedded.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/view/look.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

// A missing file gives a null value and malformed text a discarded one; parsing throws in neither
// case.
nlohmann::json embedded_json(const char* name) {
  auto text = engine::embedded_file(name);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// Parsed once, on the first boss drawn, and kept for later frames. Read errors are dropped, so a
// boss without a look simply is not found in boss().
const Look_Table& looks() {
  static const Look_Table table = [] {
    std::vector<std::string> errors;
    return read_enemy_looks(embedded_json("content/enemies/kinds.json"), embedded_json("content/enemies/roster.json"),
                            errors);
  }();
  return table;
}

// A row of rounded hills along the bottom of `r`, `height` of it tall.
void hills(engine::Renderer& g, const Rect& r, float height, Color color, float phase) {
  const float w = r.size().x;
  // Seven hills spaced a fifth of the width apart. The first and last have their centres outside
  // the rectangle, at about -0.1 and 1.1 of its width, so the row reaches both edges and relies on
  // the caller's clip.
  for (int i = -1; i < 6; ++i) {
    const float cx = r.min.x + w * (i + 0.5f + 0.3f * std::sin(phase + i)) / 5;
    const float radius = w * (0.16f + 0.05f * std::cos(phase * 2 + i));
    g.fill_ellipse({cx, r.max.y}, {radius, height * (0.8f + 0.2f * std::sin(i + phase))}, color);
  }
  // A solid strip over the lowest fifth closes the dips between neighbouring hills.
  g.fill_rect({{r.min.x, r.max.y - height * 0.2f}, r.max}, color);
}

void sky(engine::Renderer& g, const Rect& r, const AdCreative& c) {
  g.fill_vertical_gradient(r, c.sky_top, c.sky_bottom);
  const Vec2 size = r.size();
  g.fill_ellipse({r.min.x + size.x * 0.8f, r.min.y + size.y * 0.22f}, {size.y * 0.11f, size.y * 0.11f},
                 c.accent.with_alpha(0.85f));
  // The far row is taller and tinted with the sky; it must come first so that the near row covers
  // its foot.
  hills(g, r, size.y * 0.34f, mix(c.ground, c.sky_bottom, 0.45f), 1.3f);
  hills(g, r, size.y * 0.22f, c.ground, 0.2f);
}

// Trees, tombs, towers or ice spires along the skyline, by world.
void skyline(engine::Renderer& g, const Rect& r, const AdCreative& c) {
  const Vec2 size = r.size();
  const float base = r.max.y - size.y * 0.16f;
  // The subject's first character is the world digit: "3" gives 3. An empty subject or a digit
  // without its own case ends up as pines.
  const int world = c.subject.empty() ? 1 : c.subject[0] - '0';
  for (int i = 0; i < 9; ++i) {
    // Nine shapes from 0.06 to 0.94 of the width, each 0.18 to 0.28 of the height.
    const float x = r.min.x + size.x * (0.06f + 0.11f * i);
    const float h = size.y * (0.18f + 0.1f * std::fabs(std::sin(i * 1.7f)));
    const Color dark = mix(c.ground, Color::black(), 0.35f);
    switch (world) {
      case 2:  // tombstones and crosses
        g.fill_rect({{x - h * 0.18f, base - h * 0.55f}, {x + h * 0.18f, base}}, dark, h * 0.12f);
        g.fill_rect({{x - 3, base - h * 0.8f}, {x + 3, base - h * 0.5f}}, dark);
        break;
      case 3:  // towers with a lit window
        g.fill_rect({{x - h * 0.16f, base - h}, {x + h * 0.16f, base}}, dark);
        g.fill_rect({{x - h * 0.05f, base - h * 0.8f}, {x + h * 0.05f, base - h * 0.68f}}, c.accent);
        break;
      case 4: {  // ice spires
        const std::array<Vec2, 3> spire = {Vec2{x - h * 0.14f, base}, Vec2{x, base - h}, Vec2{x + h * 0.14f, base}};
        g.fill_polygon(spire, mix(c.accent, Color::white(), 0.3f));
        break;
      }
      default: {  // pines
        for (int tier = 0; tier < 3; ++tier) {
          // Tiers overlap so the tree has no gaps: the lowest spans 0.10 to 0.45 of h above the
          // base, the next 0.35 to 0.70, the top one 0.60 to 0.95.
          const float top = base - h * (0.45f + 0.25f * tier);
          const float half = h * (0.28f - 0.06f * tier);
          const std::array<Vec2, 3> pine = {Vec2{x - half, top + h * 0.35f}, Vec2{x, top},
                                            Vec2{x + half, top + h * 0.35f}};
          g.fill_polygon(pine, dark);
        }
      }
    }
  }
}

void boss(engine::Renderer& g, const Rect& r, const AdCreative& c, float time) {
  const Vec2 size = r.size();
  // A red glow behind it, then the boss standing on the hill line.
  g.fill_ellipse({r.center().x, r.max.y - size.y * 0.42f}, {size.y * 0.42f, size.y * 0.36f},
                 c.accent.with_alpha(0.25f));
  auto look = looks().find(c.subject);
  // The glow is already drawn, so an unknown subject leaves the sky and glow without a creature.
  if (look == looks().end()) return;
  const float ppu = size.y * 0.28f;
  const float out_h = g.output_size().y;
  engine::WorldPainter p(g, {0, 0}, ppu, out_h);
  const Vec2 feet{r.center().x, r.max.y - size.y * 0.12f};
  // Screen y grows downwards and the painter's upwards, hence the flip. With output height 1080,
  // feet at pixel 800 and 140 pixels per unit, the feet land at y (1080 - 800) / 140 = 2.
  p.set_frame({feet.x / ppu, (out_h - feet.y) / ppu}, 0, {1, 1});
  Look_Pose pose;
  pose.radius = 1;
  pose.feet_at_origin = true;
  pose.time = time;
  // Swings between 0 and 1.
  pose.windup = 0.5f + 0.5f * std::sin(time * 1.5f);
  draw_creature(p, *look->second, pose);
}

void perk(engine::Renderer& g, const Rect& r, const AdCreative& c, float time) {
  const Vec2 size = r.size();
  const Vec2 center{r.center().x, r.min.y + size.y * 0.46f};
  const float radius = size.y * 0.3f;
  for (int ray = 0; ray < 12; ++ray) {
    // Twelve rays 30 degrees apart fill the circle, and the whole fan turns 0.4 radians per unit
    // of time. The longest reach is 0.48 of the height from a centre at 0.46, so an upright ray is
    // cut by the clip.
    const float a = time * 0.4f + ray * kPi / 6;
    const Vec2 tip{center.x + std::cos(a) * radius * 1.6f, center.y + std::sin(a) * radius * 1.6f};
    g.draw_line(center, tip, c.accent.with_alpha(0.35f), radius * 0.12f);
  }
  // Drawn over the rays to cover their inner ends, and under the icon.
  g.fill_ellipse(center, {radius * 1.05f, radius * 1.05f}, c.accent.with_alpha(0.5f));
  const Rect icon{{center.x - radius * 0.85f, center.y - radius * 0.85f},
                  {center.x + radius * 0.85f, center.y + radius * 0.85f}};
  engine::SpriteLibrary::shared().draw(c.subject, g, icon);
}

}  // namespace

void AdArtwork::draw(engine::Renderer& renderer, const engine::ui::DrawArea& area) {
  if (!creative) return;
  const Rect& r = area.pixels;
  // Hills and rays run past the rectangle, so everything up to pop_clip depends on this clip. The
  // frame is drawn after it, so its stroke is not cut.
  renderer.push_clip(r);
  sky(renderer, r, *creative);
  switch (creative->kind) {
    case CreativeKind::World: skyline(renderer, r, *creative); break;
    case CreativeKind::Boss: boss(renderer, r, *creative, time); break;
    case CreativeKind::Perk: perk(renderer, r, *creative, time); break;
  }
  renderer.pop_clip();
  renderer.outline_rect(r, creative->accent, std::max(2.f, area.pixel_scale.x * 6), area.pixel_scale.x * 24);
}

}  // namespace vorlash
