#include "world/templates/room_looks.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/time.hpp"
#include "world/templates/skyline.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::WorldPainter;

// A stable pseudo-random number in [0, 1) for an integer cell, so textures do not flicker.
float cell_noise(int x, int y = 0) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.f;
}

// Draws in world units from here on: origin at the object's position, no rotation or scale.
Vec2 world_frame(WorldPainter& p, const engine::Transform& t) {
  Vec2 at = t.position().xy();
  p.set_frame(at, 0, {1, 1});
  return at;
}

Vec2 world_size(const engine::Transform& t, Vec2 local) {
  engine::Vec3 s = t.lossy_scale();
  return {std::abs(s.x) * local.x, std::abs(s.y) * local.y};
}

using Sky = SkyPalette;

// Five times of day per setting, variant 1 to 5.
const Sky& sky_of(Setting setting, int variant) {
  static const std::array<Sky, 5> forest = {{
      {Color::rgb(96, 170, 232), Color::rgb(206, 236, 214), Color::rgb(120, 172, 132), Color::rgb(70, 128, 84),
       Color::rgb(255, 246, 196)},
      {Color::rgb(110, 160, 224), Color::rgb(236, 226, 176), Color::rgb(128, 168, 118), Color::rgb(76, 122, 76),
       Color::rgb(255, 232, 170)},
      {Color::rgb(120, 120, 196), Color::rgb(250, 186, 130), Color::rgb(128, 128, 120), Color::rgb(78, 96, 74),
       Color::rgb(255, 196, 128)},
      {Color::rgb(70, 78, 150), Color::rgb(214, 140, 136), Color::rgb(92, 96, 120), Color::rgb(54, 72, 70),
       Color::rgb(255, 176, 150)},
      {Color::rgb(28, 38, 84), Color::rgb(78, 96, 140), Color::rgb(50, 66, 92), Color::rgb(30, 50, 56),
       Color::rgb(230, 236, 255)},
  }};
  static const std::array<Sky, 5> graveyard = {{
      {Color::rgb(46, 40, 86), Color::rgb(128, 104, 150), Color::rgb(70, 62, 96), Color::rgb(44, 40, 62),
       Color::rgb(240, 236, 210)},
      {Color::rgb(36, 44, 90), Color::rgb(100, 120, 150), Color::rgb(58, 68, 96), Color::rgb(38, 44, 62),
       Color::rgb(226, 236, 240)},
      {Color::rgb(60, 34, 70), Color::rgb(160, 96, 110), Color::rgb(80, 56, 80), Color::rgb(48, 34, 54),
       Color::rgb(255, 210, 190)},
      {Color::rgb(24, 30, 56), Color::rgb(70, 90, 110), Color::rgb(44, 56, 72), Color::rgb(28, 34, 46),
       Color::rgb(210, 230, 220)},
      {Color::rgb(16, 14, 30), Color::rgb(60, 44, 80), Color::rgb(38, 30, 54), Color::rgb(22, 18, 34),
       Color::rgb(250, 220, 240)},
  }};
  static const std::array<Sky, 5> dungeon = {{
      {Color::rgb(34, 30, 38), Color::rgb(70, 58, 60), Color::rgb(84, 74, 78), Color::rgb(62, 54, 58),
       Color::rgb(255, 170, 80)},
      {Color::rgb(28, 32, 40), Color::rgb(58, 66, 74), Color::rgb(76, 84, 92), Color::rgb(56, 62, 70),
       Color::rgb(140, 200, 255)},
      {Color::rgb(36, 28, 30), Color::rgb(80, 50, 44), Color::rgb(96, 70, 64), Color::rgb(70, 50, 46),
       Color::rgb(255, 140, 60)},
      {Color::rgb(26, 34, 30), Color::rgb(54, 70, 58), Color::rgb(74, 88, 76), Color::rgb(52, 64, 56),
       Color::rgb(160, 255, 140)},
      {Color::rgb(30, 20, 36), Color::rgb(66, 40, 70), Color::rgb(86, 62, 92), Color::rgb(62, 44, 68),
       Color::rgb(220, 120, 255)},
  }};
  // A winter forest: pale skies over snowy hills and dark pines, colder towards night.
  static const std::array<Sky, 5> frost = {{
      {Color::rgb(150, 196, 236), Color::rgb(226, 240, 250), Color::rgb(200, 220, 236), Color::rgb(52, 86, 92),
       Color::rgb(255, 252, 236)},
      {Color::rgb(136, 180, 226), Color::rgb(214, 232, 246), Color::rgb(188, 208, 228), Color::rgb(46, 78, 88),
       Color::rgb(250, 246, 224)},
      {Color::rgb(140, 150, 210), Color::rgb(236, 206, 210), Color::rgb(184, 186, 214), Color::rgb(48, 68, 86),
       Color::rgb(255, 220, 200)},
      {Color::rgb(80, 96, 160), Color::rgb(180, 170, 210), Color::rgb(130, 140, 180), Color::rgb(36, 54, 74),
       Color::rgb(236, 230, 255)},
      {Color::rgb(24, 36, 76), Color::rgb(70, 96, 140), Color::rgb(70, 90, 124), Color::rgb(22, 40, 56),
       Color::rgb(226, 240, 255)},
  }};
  size_t i = static_cast<size_t>(std::clamp(variant, 1, 5) - 1);
  switch (setting) {
    case Setting::Graveyard: return graveyard[i];
    case Setting::Dungeon: return dungeon[i];
    case Setting::Frost: return frost[i];
    case Setting::Forest: break;
  }
  return forest[i];
}

// The cells of width `step` that cover [from, to] (a few beyond, so shapes at the edges show).
template <class F>
void for_cells(float from, float to, float step, F&& f) {
  int first = static_cast<int>(std::floor(from / step)) - 1, last = static_cast<int>(std::ceil(to / step)) + 1;
  for (int i = first; i <= last && i - first < 400; ++i) f(i, i * step);
}

// A row of hills of one colour and the outline they make against the sky, above the height `high`
// below which they are sure to cover all.
struct HillRow {
  static constexpr size_t kMaxHills = 64, kMaxPoints = 512;
  std::array<Hill, kMaxHills> hills;
  size_t count = 0;
  std::array<Vec2, kMaxPoints> outline;
  size_t points = 0;
  float high = 0;  // the hills cover all below this height

  void add(Hill h) {
    if (count < hills.size()) hills[count++] = h;
  }
  std::span<const Hill> span() const { return {hills.data(), count}; }
  // Within a pixel of the true curves: hills far behind the play need no finer edge.
  void trace(const WorldPainter& p, const Rect& view) {
    points = skyline(span(), high, view.min.x, view.max.x, 1.f / p.pixels_per_unit(), outline);
    lowest = high;
    highest = high;
    if (points == 0) return;
    lowest = highest = outline[0].y;
    for (size_t i = 1; i < points; ++i) {
      lowest = std::min(lowest, outline[i].y);
      highest = std::max(highest, outline[i].y);
    }
  }
  // The outline's lowest and highest points in view: below the one all is hill, above the other
  // all is sky, each filled as one rectangle rather than in columns.
  float lowest = 0, highest = 0;
};

// The sky above the hills' outline: one rectangle over its highest point, and a column over each
// of its sides up to there.
void sky_over(WorldPainter& p, const Rect& view, const Sky& sky, const HillRow& row) {
  float height = view.size().y;
  auto at = [&](float y) { return mix(sky.top, sky.bottom, (view.max.y - y) / height); };
  float top = std::min(row.highest, view.max.y);
  if (top < view.max.y) p.world_gradient({{view.min.x, top}, view.max}, sky.top, at(top));
  for (size_t i = 0; i + 1 < row.points; ++i) {
    Vec2 a = row.outline[i], b = row.outline[i + 1];
    float bottom = std::min(a.y, b.y);
    if (bottom < top && b.x > a.x) p.world_gradient({{a.x, bottom}, {b.x, top}}, at(top), at(bottom));
  }
}

// The hills: up to their outline in a column over each of its sides, and below its lowest point
// one rectangle down to the bottom of the view. What lies under the hills' band is hidden by the
// ground but for a pit, where the hills go on down.
void hills_under(WorldPainter& p, const Rect& view, Color color, const HillRow& row) {
  float solid = std::max(row.high, row.lowest);
  for (size_t i = 0; i + 1 < row.points; ++i) {
    Vec2 a = row.outline[i], b = row.outline[i + 1];
    if (a.y > solid || b.y > solid) p.polygon({Vec2{a.x, solid}, Vec2{b.x, solid}, b, a}, color);
  }
  if (solid > view.min.y)
    p.rect(Vec2{view.center().x, (view.min.y + solid) * 0.5f}, {view.size().x, solid - view.min.y}, color);
}

}  // namespace

const SkyPalette& sky_palette(Setting setting, int variant) { return sky_of(setting, variant); }

// --- Backdrops ---------------------------------------------------------------------------------

bool BackdropLook::gap_color(Color& color) const {
  if (setting_ != Setting::Dungeon) return false;
  color = sky_of(setting_, variant_).top;
  return true;
}

void BackdropLook::draw(WorldPainter& p) {
  p.set_frame({0, 0}, 0, {1, 1});
  Rect view = p.view_rect();
  const Sky& sky = sky_of(setting_, variant_);
  // The haze lies over everything the backdrop draws; it is mixed into each shape's colour rather
  // than laid over the screen as a second, blended pass.
  switch (setting_) {
    case Setting::Forest: p.set_world_haze(3.f, -8.f, sky.bottom, 0.f, 0.6f); break;
    case Setting::Graveyard: p.set_world_haze(2.5f, -6.f, sky.bottom, 0.f, 0.55f); break;
    case Setting::Dungeon: p.set_world_haze(view.center().y, view.min.y, sky.top, 0.f, 0.5f); break;
    case Setting::Frost: p.set_world_haze(3.f, -8.f, sky.bottom, 0.f, 0.65f); break;
  }
  // Outdoors the sky is drawn down to the hills' outline, with the hills; in the dungeon the mortar
  // between the stones is the frame's clear colour.
  switch (setting_) {
    case Setting::Forest: draw_forest(p, view); break;
    case Setting::Graveyard: draw_graveyard(p, view); break;
    case Setting::Dungeon: draw_dungeon(p, view); break;
    case Setting::Frost: draw_frost(p, view); break;
  }
  p.clear_haze();
}

void BackdropLook::draw_forest(WorldPainter& p, const Rect& view) {
  const Sky& sky = sky_of(setting_, variant_);
  HillRow row;
  row.high = 1.f + 2.f;
  for_cells(view.min.x, view.max.x, 7.f, [&](int i, float x) {
    row.add({x, 1.f, 5.f + cell_noise(i, 1) * 4.f, 3.f + cell_noise(i, 2) * 4.f});
  });
  row.trace(p, view);
  sky_over(p, view, sky, row);
  Vec2 sun{view.min.x + view.size().x * 0.78f, view.max.y - view.size().y * 0.2f};
  p.glow(sun, 2.6f, sky.glow.with_alpha(0.6f));
  p.circle(sun, 1.4f, sky.glow);
  // Clouds drift slowly in the sky; they are the only moving part of the backdrop.
  float drift = static_cast<float>(std::fmod(engine::Time::unscaled_time() * 0.3, 60.0));
  for_cells(view.min.x - drift, view.max.x - drift, 12.f, [&](int i, float x) {
    float y = 9.f + cell_noise(i, 7) * 5.f;
    Color c = Color::white().with_alpha(0.55f);
    p.ellipse({x + drift, y}, {2.2f, 0.7f}, c);
    p.ellipse({x + drift + 1.2f, y + 0.4f}, {1.4f, 0.7f}, c);
  });
  hills_under(p, view, sky.far, row);
  for_cells(view.min.x, view.max.x, 1.6f, [&](int i, float x) {
    float h = 3.f + cell_noise(i, 3) * 3.f, w = 0.9f + cell_noise(i, 4) * 0.5f;
    // A trunk under two tiers of one colour. Each part stops where the next one starts (the lower
    // tier's top lies inside the upper tier), so no pixel of a tree is filled twice.
    float base = 1.2f + h * 0.35f, cut = 1.2f + h * 0.6f, narrow = w * (0.4f / 0.65f);
    p.rect({x, (0.5f + base) * 0.5f}, {0.22f, base - 0.5f}, sky.near);
    p.polygon({Vec2{x - w, base}, Vec2{x + w, base}, Vec2{x + narrow, cut}, Vec2{x - narrow, cut}}, sky.near);
    p.polygon({Vec2{x - w * 0.8f, cut}, Vec2{x + w * 0.8f, cut}, Vec2{x, 1.5f + h}}, sky.near);
  });
}

void BackdropLook::draw_frost(WorldPainter& p, const Rect& view) {
  const Sky& sky = sky_of(setting_, variant_);
  HillRow row;
  row.high = 1.f + 1.5f;  // hills 8 apart cover up to here
  for_cells(view.min.x, view.max.x, 8.f, [&](int i, float x) {
    row.add({x, 1.f, 5.f + cell_noise(i, 1) * 4.f, 3.f + cell_noise(i, 2) * 3.5f});
  });
  row.trace(p, view);
  sky_over(p, view, sky, row);
  Vec2 sun{view.min.x + view.size().x * 0.7f, view.max.y - view.size().y * 0.24f};
  p.glow(sun, 2.4f, sky.glow.with_alpha(0.52f));
  p.circle(sun, 1.2f, sky.glow);
  hills_under(p, view, sky.far, row);
  // Snow on each hill's crown, where no hill in front of it stands higher.
  Color cap = mix(sky.far, Color::white(), 0.5f);
  for (size_t k = 0; k < row.count; ++k) {
    const Hill& h = row.hills[k];
    Vec2 crown{h.x, h.base + h.ry * 0.55f}, radii{h.rx * 0.45f, h.ry * 0.45f};
    bool hidden = false;
    for (size_t front = k + 1; front < row.count; ++front)
      hidden = hidden || skyline_height(std::span<const Hill>(&row.hills[front], 1), row.high, h.x) > h.base + h.ry;
    if (!hidden) p.ellipse(crown, radii, cap);
  }
  // Pines in three tiers, each tier capped with snow.
  Color snow = mix(sky.near, Color::white(), 0.8f);
  for_cells(view.min.x, view.max.x, 1.8f, [&](int i, float x) {
    float h = 3.f + cell_noise(i, 3) * 3.f, w = 0.9f + cell_noise(i, 4) * 0.5f;
    p.rect({x, 0.5f + 0.3f * h}, {0.22f, 0.6f * h}, sky.near);
    for (int tier = 0; tier < 3; ++tier) {
      float base = 1.f + h * (0.25f + 0.22f * tier), half = w * (1.f - 0.22f * tier), tip = base + h * 0.38f;
      p.polygon({Vec2{x - half, base}, Vec2{x + half, base}, Vec2{x, tip}}, sky.near);
      p.polygon({Vec2{x - half * 0.45f, tip - (tip - base) * 0.45f}, Vec2{x + half * 0.45f, tip - (tip - base) * 0.45f},
                 Vec2{x, tip}},
                snow);
    }
  });
  // Snow falls slowly and drifts; like the forest's clouds, the only moving part.
  float fall = static_cast<float>(std::fmod(engine::Time::unscaled_time() * 0.8, 16.0));
  for_cells(view.min.x, view.max.x, 1.3f, [&](int i, float x) {
    for (int k = 0; k < 3; ++k) {
      float y = view.max.y - std::fmod(fall + cell_noise(i, 10 + k) * 16.f, 16.f) * view.size().y / 16.f;
      float sway = 0.3f * std::sin(y * 0.9f + static_cast<float>(i));
      // A flake is a few pixels across: a diamond shows as much as a disc would.
      Vec2 at{x + cell_noise(i, 20 + k) * 1.3f + sway, y};
      float r = 0.07f + 0.05f * cell_noise(i, 30 + k);
      p.polygon({at + Vec2{r, 0}, at + Vec2{0, r}, at + Vec2{-r, 0}, at + Vec2{0, -r}},
                Color::white().with_alpha(0.8f));
    }
  });
}

void BackdropLook::draw_graveyard(WorldPainter& p, const Rect& view) {
  const Sky& sky = sky_of(setting_, variant_);
  HillRow row;
  row.high = 2.1f;
  for_cells(view.min.x, view.max.x, 9.f, [&](int i, float x) {
    row.add({x, 0.f, 7.f + cell_noise(i, 1) * 3.f, 3.f + cell_noise(i, 2) * 2.5f});
  });
  row.trace(p, view);
  sky_over(p, view, sky, row);
  Vec2 moon{view.min.x + view.size().x * 0.22f, view.max.y - view.size().y * 0.22f};
  p.glow(moon, 2.8f, sky.glow.with_alpha(0.46f));
  p.circle(moon, 1.5f, sky.glow);
  p.circle(moon + Vec2{0.5f, 0.3f}, 0.35f, mix(sky.glow, sky.far, 0.25f));
  hills_under(p, view, sky.far, row);
  for_cells(view.min.x, view.max.x, 2.3f, [&](int i, float x) {
    float n = cell_noise(i, 5);
    float jitter = cell_noise(i, 6) * 1.2f;
    float bx = x + jitter, base = 0.6f;
    if (n < 0.45f) {  // a rounded headstone
      p.rect({bx, base + 0.55f}, {0.8f, 1.1f}, sky.near, 0.3f);
      p.rect({bx, base + 0.55f}, {0.45f, 0.08f}, mix(sky.near, sky.glow, 0.15f));
    } else if (n < 0.75f) {  // a cross
      p.rect({bx, base + 0.8f}, {0.22f, 1.6f}, sky.near);
      p.rect({bx, base + 1.15f}, {0.9f, 0.22f}, sky.near);
    } else if (n < 0.88f) {  // a bare tree
      p.line({bx, base}, {bx, base + 4.f}, 0.25f, sky.near);
      p.line({bx, base + 2.5f}, {bx - 1.2f, base + 3.6f}, 0.12f, sky.near);
      p.line({bx, base + 3.1f}, {bx + 1.0f, base + 4.3f}, 0.12f, sky.near);
      p.line({bx - 0.7f, base + 3.1f}, {bx - 0.9f, base + 4.0f}, 0.08f, sky.near);
    }
  });
}

void BackdropLook::draw_dungeon(WorldPainter& p, const Rect& view) {
  const Sky& sky = sky_of(setting_, variant_);
  const float bw = 1.6f, bh = 0.8f;
  int row0 = static_cast<int>(std::floor(view.min.y / bh)) - 1, row1 = static_cast<int>(std::ceil(view.max.y / bh));
  for (int row = row0; row <= row1 && row - row0 < 80; ++row) {
    float y = row * bh + bh * 0.5f, offset = (row & 1) ? bw * 0.5f : 0.f;
    for_cells(view.min.x - offset, view.max.x - offset, bw, [&](int i, float x) {
      float shade = cell_noise(i, row) * 0.35f;
      p.rect({x + offset + bw * 0.5f, y}, {bw - 0.08f, bh - 0.08f}, mix(sky.far, sky.near, shade));
    });
  }
  // Arched alcoves with torches, every 10 units.
  for_cells(view.min.x, view.max.x, 10.f, [&](int i, float x) {
    float cx = x + 5.f;
    p.rect({cx, 2.5f}, {3.f, 4.f}, sky.top);
    p.circle({cx, 4.5f}, 1.5f, sky.top);
    p.line({cx - 2.4f, 0.f}, {cx - 2.4f, 6.f}, 0.12f, mix(sky.top, sky.near, 0.5f));
    float flicker = 0.85f + 0.15f * std::sin(static_cast<float>(engine::Time::unscaled_time()) * 9.f + i);
    Vec2 torch{cx + 2.6f, 3.6f};
    // Torchlight, not a disc of it: strongest at the flame and gone before the wall's edge is seen.
    p.glow(torch + Vec2{0, 0.6f}, 2.3f * flicker, sky.glow.with_alpha(0.45f));
    p.rect(torch, {0.18f, 0.7f}, Color::rgb(70, 50, 36));
    p.polygon({torch + Vec2{-0.22f, 0.35f}, torch + Vec2{0.22f, 0.35f}, torch + Vec2{0, 0.35f + 0.75f * flicker}},
              sky.glow);
    if (cell_noise(i, 9) < 0.5f) {  // hanging chains
      for (int k = 0; k < 6; ++k) p.circle_outline({cx - 0.6f, 7.5f - k * 0.35f}, 0.14f, sky.near, 0.05f);
    }
  });
}

// --- Ground and platforms ------------------------------------------------------------------------

namespace {

struct GroundPalette {
  Color body, dark, cap, cap_dark, speck;
};

const GroundPalette& ground_palette(Setting s) {
  static const GroundPalette forest{Color::rgb(122, 84, 54), Color::rgb(86, 58, 38), Color::rgb(96, 176, 64),
                                    Color::rgb(58, 124, 44), Color::rgb(150, 110, 76)};
  static const GroundPalette graveyard{Color::rgb(64, 56, 66), Color::rgb(42, 36, 46), Color::rgb(78, 112, 92),
                                       Color::rgb(48, 76, 64), Color::rgb(196, 190, 170)};
  static const GroundPalette dungeon{Color::rgb(96, 92, 100), Color::rgb(62, 58, 68), Color::rgb(136, 132, 140),
                                     Color::rgb(88, 84, 94), Color::rgb(120, 116, 126)};
  // Frozen earth under a cap of snow.
  static const GroundPalette frost{Color::rgb(92, 100, 120), Color::rgb(62, 68, 88), Color::rgb(236, 244, 252),
                                   Color::rgb(176, 202, 226), Color::rgb(150, 164, 186)};
  switch (s) {
    case Setting::Graveyard: return graveyard;
    case Setting::Dungeon: return dungeon;
    case Setting::Frost: return frost;
    case Setting::Forest: break;
  }
  return forest;
}

// Stone courses for the dungeon and the walls, below `top_margin` from the block's top. The stones,
// the joints between them and the bed joints between courses tile the block without overlap, so
// each pixel is filled once; at the block's edges the outline drawn over them closes the joints.
void draw_courses(WorldPainter& p, Vec2 size, Vec2 at, const GroundPalette& c, float top_margin) {
  const float bw = 2.f, bh = 1.f, joint = 0.06f;
  float left = -size.x * 0.5f, right = size.x * 0.5f, bottom = -size.y * 0.5f, top = size.y * 0.5f - top_margin;
  int rows = std::min(200, static_cast<int>(std::ceil(size.y / bh)));
  for (int r = 0; r < rows; ++r) {
    float y0 = bottom + r * bh, y1 = std::min(y0 + bh, top);
    if (y1 <= y0) break;  // under the cap
    // Half of each bed joint belongs to the course on either side of it.
    float b0 = r == 0 ? y0 : y0 + joint * 0.5f, b1 = y1 < top ? y1 - joint * 0.5f : y1;
    if (!p.world_visible({at + Vec2{left, y0}, at + Vec2{right, y1}})) continue;  // a row off screen
    if (y1 < top) p.rect({0, y1}, {size.x, joint}, c.body);
    int wr = static_cast<int>(std::floor((at.y + y0) / bh));
    float shift = (wr & 1) ? bw * 0.5f : 0.f;
    int cols = std::min(200, static_cast<int>(std::ceil((size.x + bw) / bw)));
    for (int k = 0; k < cols; ++k) {
      float x0 = std::max(left, left - shift + k * bw), x1 = std::min(right, left - shift + (k + 1) * bw);
      if (x1 - x0 < 0.05f) continue;
      float s0 = x0 > left ? x0 + joint * 0.5f : x0, s1 = x1 < right ? x1 - joint * 0.5f : x1;
      float n = cell_noise(static_cast<int>(std::floor(at.x + x0)), wr);
      if (b1 > b0 && s1 > s0)
        p.rect({(s0 + s1) * 0.5f, (b0 + b1) * 0.5f}, {s1 - s0, b1 - b0}, mix(c.body, c.dark, n * 0.5f));
      if (x1 < right && b1 > b0) p.rect({x1, (b0 + b1) * 0.5f}, {joint, b1 - b0}, c.body);
    }
  }
}

void draw_specks(WorldPainter& p, Vec2 size, Vec2 at, const GroundPalette& c, float top_margin) {
  int cols = std::min(120, static_cast<int>(size.x / 0.9f)), rows = std::min(60, static_cast<int>(size.y / 0.9f));
  for (int i = 0; i < cols; ++i) {
    // A column of specks off screen.
    float cx = -size.x * 0.5f + i * (size.x / cols);
    if (!p.world_visible(
            {at + Vec2{cx - 0.2f, -size.y * 0.5f - 0.2f}, at + Vec2{cx + size.x / cols + 0.2f, size.y * 0.5f + 0.2f}}))
      continue;
    for (int j = 0; j < rows; ++j) {
      int gx = static_cast<int>(std::floor(at.x)) + i * 7, gy = static_cast<int>(std::floor(at.y)) + j * 13;
      if (cell_noise(gx, gy) > 0.35f) continue;
      float x = -size.x * 0.5f + (i + cell_noise(gx, gy + 1)) * (size.x / cols);
      float y = -size.y * 0.5f + (j + cell_noise(gx + 1, gy)) * (size.y / rows);
      if (y > size.y * 0.5f - top_margin) continue;
      p.rect({x, y}, {0.18f, 0.12f}, c.speck);
    }
  }
}

// A glaze of clear blue ice over the top, with bright streaks that say at a glance it is slippery.
void draw_ice(WorldPainter& p, Vec2 size, Vec2 at) {
  float top = size.y * 0.5f, glaze = std::min(0.45f, size.y);
  p.rect({0, top - glaze * 0.5f}, {size.x, glaze}, Color::rgb(178, 226, 248));
  p.rect({0, top - 0.05f}, {size.x, 0.1f}, Color::rgb(236, 250, 255));
  p.rect({0, top - glaze - 0.03f}, {size.x, 0.06f}, Color::rgb(110, 170, 210));
  int n = std::min(80, static_cast<int>(size.x / 1.3f));
  for (int i = 0; i < n; ++i) {
    float x = -size.x * 0.5f + (i + cell_noise(static_cast<int>(std::floor(at.x)) + i, 11)) * size.x / n;
    p.line({x - 0.25f, top - glaze * 0.7f}, {x + 0.2f, top - glaze * 0.25f}, 0.05f, Color::white().with_alpha(0.85f));
  }
}

}  // namespace

bool GroundLook::opaque_cover(Rect& world) const {
  // The block's body is one opaque rectangle; the tufts above it are not counted.
  Vec2 size = world_size(transform(), {1, 1});
  if (size.x < 0.01f || size.y < 0.01f) return false;
  Vec2 at = transform().position().xy();
  world = {at - size * 0.5f, at + size * 0.5f};
  return true;
}

void GroundLook::draw(WorldPainter& p) {
  Vec2 size = world_size(transform(), {1, 1});
  if (size.x < 0.01f || size.y < 0.01f) return;  // a wall with no block on that side
  Vec2 at = world_frame(p, transform());
  // The grass tufts stand a little above the block.
  if (!p.world_visible({at - size * 0.5f, at + size * 0.5f + Vec2{0, 0.3f}})) return;
  const GroundPalette& c = ground_palette(setting_);
  bool stone = setting_ == Setting::Dungeon || piece_ == Piece::Wall;
  bool capped = piece_ == Piece::Top || piece_ == Piece::Wall;
  float cap = setting_ == Setting::Dungeon ? 0.25f : 0.35f;
  // The body leaves out the bands the cap and the dark foot are drawn in, so those are filled once.
  float body_top = size.y * 0.5f - (capped ? std::min(cap + 0.08f, size.y) : 0.f);
  float body_bottom = -size.y * 0.5f + (piece_ == Piece::Bottom ? std::min(0.24f, size.y) : 0.f);
  if (!stone && body_top > body_bottom)
    p.rect({0, (body_top + body_bottom) * 0.5f}, {size.x, body_top - body_bottom}, c.body);
  if (stone)
    draw_courses(p, size, at, c, size.y * 0.5f - body_top);
  else
    draw_specks(p, size, at, c, piece_ == Piece::Top || piece_ == Piece::Ice ? 0.45f : 0.f);
  if (piece_ == Piece::Bottom) p.rect({0, -size.y * 0.5f + 0.12f}, {size.x, 0.24f}, c.dark);
  if (piece_ == Piece::Ice) {
    draw_ice(p, size, at);
    p.rect_outline({0, 0}, size, c.dark, 0.06f);
    return;
  }
  if (capped) {
    float top = size.y * 0.5f;
    p.rect({0, top - cap * 0.5f}, {size.x, cap}, c.cap);
    p.rect({0, top - cap - 0.04f}, {size.x, 0.08f}, c.cap_dark);
    if (setting_ != Setting::Dungeon) {  // tufts along the edge
      int n = std::min(160, static_cast<int>(size.x / 0.45f));
      for (int i = 0; i < n; ++i) {
        float x = -size.x * 0.5f + (i + 0.5f) * size.x / n;
        float h = 0.12f + 0.12f * cell_noise(static_cast<int>(std::floor((at.x + x) * 4)), 3);
        p.polygon({Vec2{x - 0.12f, top}, Vec2{x + 0.12f, top}, Vec2{x, top + h}}, c.cap);
      }
    }
  }
  p.rect_outline({0, 0}, size, c.dark, 0.06f);
}

void PlatformLook::draw(WorldPainter& p) {
  Vec2 size = world_size(transform(), {1, 0.3f});
  world_frame(p, transform());
  Color wood = Color::rgb(164, 112, 64), dark = Color::rgb(104, 68, 40), top = Color::rgb(196, 146, 88);
  if (setting_ == Setting::Graveyard) {
    wood = Color::rgb(120, 116, 128), dark = Color::rgb(70, 66, 80), top = Color::rgb(150, 146, 160);
  } else if (setting_ == Setting::Dungeon) {
    wood = Color::rgb(110, 96, 80), dark = Color::rgb(60, 52, 46), top = Color::rgb(150, 130, 104);
  } else if (setting_ == Setting::Frost) {  // weathered grey wood under snow
    wood = Color::rgb(132, 120, 116), dark = Color::rgb(84, 76, 78), top = Color::rgb(240, 246, 252);
  }
  // The outline is the edge of a dark board behind the wood: a few triangles where a ring round the
  // rounded corners would take sixteen, each of them as long as the platform.
  const float edge = 0.04f;
  p.rect({0, 0}, size, dark, 0.06f);
  Vec2 inner{size.x - 2 * edge, size.y - 2 * edge};
  p.rect({0, 0}, inner, wood);
  p.rect({0, inner.y * 0.5f - 0.05f}, {inner.x, 0.1f}, top);
  int planks = std::max(1, static_cast<int>(size.x / 1.1f));
  for (int i = 1; i < planks; ++i) {
    float x = -size.x * 0.5f + i * size.x / planks;
    p.rect({x, -0.05f}, {0.05f, inner.y - 0.1f}, dark);
  }
  // Supports hanging under the ends.
  for (float sx : {-size.x * 0.5f + 0.3f, size.x * 0.5f - 0.3f})
    p.polygon({Vec2{sx - 0.12f, -size.y * 0.5f}, Vec2{sx + 0.12f, -size.y * 0.5f}, Vec2{sx, -size.y * 0.5f - 0.3f}},
              dark);
}

// --- Exit ----------------------------------------------------------------------------------------

void PortalLook::light_up() {
  if (!lit_) lit_since_ = engine::Time::unscaled_time();
  lit_ = true;
}

void PortalLook::draw(WorldPainter& p) {
  world_frame(p, transform());
  double t = engine::Time::unscaled_time();
  Color stone = Color::rgb(110, 106, 118), stone_dark = Color::rgb(66, 62, 74);
  Color inner = lit_ ? Color::rgb(120, 230, 255) : Color::rgb(36, 34, 48);
  // The exit's point is its centre; the arch stands on the floor about half a unit below.
  const float base = -0.5f;
  if (lit_) {
    float pulse = 0.8f + 0.2f * static_cast<float>(std::sin(t * 4));
    p.ellipse({0, base + 1.2f}, {1.6f * pulse, 2.0f * pulse}, Color::rgb(120, 230, 255, 60));
  }
  p.rect({-0.85f, base + 1.0f}, {0.35f, 2.0f}, stone);
  p.rect({0.85f, base + 1.0f}, {0.35f, 2.0f}, stone);
  p.ellipse({0, base + 2.0f}, {1.03f, 0.7f}, stone);
  p.ellipse({0, base + 1.9f}, {0.68f, 0.5f}, inner);
  p.rect({0, base + 1.0f}, {1.36f, 1.9f}, inner);
  if (lit_) {
    // Swirl and a short burst of sparks when it has just opened.
    for (int i = 0; i < 6; ++i) {
      float a = static_cast<float>(t * 2.5) + i * 1.047f;
      p.circle({0.45f * std::cos(a), base + 1.2f + 0.7f * std::sin(a)}, 0.08f, Color::white());
    }
    float since = static_cast<float>(t - lit_since_);
    if (since < 1.f)
      for (int i = 0; i < 10; ++i) {
        float a = i * 0.628f, r = 0.3f + since * 2.5f;
        p.circle({r * std::cos(a), base + 1.2f + r * std::sin(a)}, 0.1f * (1 - since), Color::rgb(255, 255, 200));
      }
  }
  p.rect({0, base + 0.08f}, {2.2f, 0.16f}, stone_dark);
  p.rect_outline({-0.85f, base + 1.0f}, {0.35f, 2.0f}, stone_dark, 0.05f);
  p.rect_outline({0.85f, base + 1.0f}, {0.35f, 2.0f}, stone_dark, 0.05f);
  p.circle({0, base + 2.55f}, 0.16f, lit_ ? Color::rgb(255, 240, 150) : stone_dark);
}

}  // namespace vorlash
