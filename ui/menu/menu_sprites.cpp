/*
 * Draws the menu's icons, zone markers and world thumbnails from plain shapes and registers them
 * by name. A registered draw function receives the renderer, a destination and a tint, and wraps
 * them in a Pen, so its shapes are given as fractions of the picture and follow any size. Icons
 * other than the arrow keep to a centred square, while the arrow and the thumbnails fill the whole
 * destination. Later shapes cover earlier ones, so the order of calls within a draw function is
 * its layering.
 */
#include "ui/menu/menu_sprites.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/asset_store.hpp"
#include "engine/render/sprite_library.hpp"
#include "world/templates/room_looks.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::Roundness;
using engine::Vec2;

// Multiplies channel by channel, alpha included: a white tint changes nothing, and a tint with
// alpha 0.5 fades the whole picture by half.
Color times(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// Draws in a picture's own units: (0, 0) its top-left corner and (1, 1) its bottom-right, tinted.
struct Pen {
  Renderer& r;
  Rect d;
  Color tint;

  // Scales each axis on its own: in a 200 by 100 picture whose corner is at (100, 50), the point
  // (0.5, 0.25) lands on (200, 75).
  Vec2 at(float x, float y) const { return {d.min.x + x * d.size().x, d.min.y + y * d.size().y}; }
  // Lengths follow the shorter side, so circles stay round and strokes even in a wide picture: 0.1
  // of a 200 by 100 picture is 10.
  float len(float f) const { return f * std::min(d.size().x, d.size().y); }
  Rect box(float x0, float y0, float x1, float y1) const { return {at(x0, y0), at(x1, y1)}; }
  Color c(Color color) const { return times(color, tint); }

  void rect(float x0, float y0, float x1, float y1, Color color, float radius = 0) const {
    r.fill_rect(box(x0, y0, x1, y1), c(color), len(radius));
  }
  void circle(float x, float y, float radius, Color color) const { r.fill_circle(at(x, y), len(radius), c(color)); }
  void ring(float x, float y, float radius, float thickness, Color color) const {
    r.outline_circle(at(x, y), len(radius), c(color), len(thickness));
  }
  // The points should outline a convex shape; star_shape splits its star into kites for that
  // reason.
  template <size_t N>
  void poly(const std::array<Vec2, N>& unit, Color color) const {
    std::array<Vec2, N> px;
    for (size_t i = 0; i < N; ++i) px[i] = at(unit[i].x, unit[i].y);
    r.fill_polygon(px, c(color));
  }
  void line(float x0, float y0, float x1, float y1, float thickness, Color color) const {
    r.draw_line(at(x0, y0), at(x1, y1), c(color), len(thickness));
  }
};

// The square a round picture sits in, centred in the destination.
Rect square_in(const Rect& d) {
  // A 200 by 100 destination gives a square of side 100, with 50 left free at each side.
  float side = std::min(d.size().x, d.size().y);
  Vec2 c = d.center();
  return {{c.x - side / 2, c.y - side / 2}, {c.x + side / 2, c.y + side / 2}};
}

void heart(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  const Color red = Color::rgb(236, 62, 84), light = Color::rgb(255, 140, 150);
  p.circle(0.31f, 0.36f, 0.22f, red);
  p.circle(0.69f, 0.36f, 0.22f, red);
  // The last two points coincide, so this is a triangle whose tip closes the heart below the two
  // round lobes.
  p.poly(std::array<Vec2, 4>{{{0.10f, 0.44f}, {0.90f, 0.44f}, {0.50f, 0.90f}, {0.50f, 0.90f}}}, red);
  p.circle(0.30f, 0.32f, 0.08f, light);
}

void crystal(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  p.poly(
      std::array<Vec2, 6>{
          {{0.5f, 0.06f}, {0.86f, 0.32f}, {0.86f, 0.64f}, {0.5f, 0.94f}, {0.14f, 0.64f}, {0.14f, 0.32f}}},
      Color::rgb(70, 170, 240));
  // The light top facet and the dark right one are laid over the body and meet at (0.5, 0.44); the
  // left facet is simply the body left uncovered.
  p.poly(std::array<Vec2, 4>{{{0.5f, 0.06f}, {0.86f, 0.32f}, {0.5f, 0.44f}, {0.14f, 0.32f}}},
         Color::rgb(170, 236, 255));
  p.poly(std::array<Vec2, 4>{{{0.5f, 0.44f}, {0.86f, 0.32f}, {0.86f, 0.64f}, {0.5f, 0.94f}}}, Color::rgb(40, 120, 210));
}

void coin(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  // The lighter disc on top is 0.08 smaller in radius, and what shows around it is the coin's rim.
  p.circle(0.5f, 0.5f, 0.44f, Color::rgb(214, 150, 30));
  p.circle(0.5f, 0.5f, 0.36f, Color::rgb(255, 206, 70));
  p.rect(0.43f, 0.28f, 0.57f, 0.72f, Color::rgb(214, 150, 30), 0.05f);
}

// A five-pointed star filling `radius` of a square around (x, y).
void star_shape(const Pen& p, float x, float y, float radius, Color color) {
  std::array<Vec2, 10> pts;
  for (size_t i = 0; i < pts.size(); ++i) {
    // Starts at the top, as y grows downwards, and moves on by 36 degrees a point; even points are
    // tips, odd ones the notches at 0.45 of the radius.
    float angle = -engine::kPi / 2 + static_cast<float>(i) * engine::kPi / 5;
    float rr = i % 2 == 0 ? radius : radius * 0.45f;
    // Each kite below joins a tip to the notches on either side; (i + 9) % 10 is the point before
    // i, so tip 0 takes notch 9.
    pts[i] = {x + rr * std::cos(angle), y + rr * std::sin(angle)};
  }
  // Five kites around the middle keep every polygon convex.
  for (size_t i = 0; i < 10; i += 2)
    p.poly(std::array<Vec2, 4>{{{x, y}, pts[(i + 9) % 10], pts[i], pts[i + 1]}}, color);
}

void xp_star(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  star_shape(p, 0.5f, 0.52f, 0.48f, Color::rgb(150, 240, 110));
  star_shape(p, 0.5f, 0.52f, 0.26f, Color::rgb(230, 255, 200));
}

void gear(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  const Color metal = Color::rgb(210, 220, 235);
  // Eight discs, 45 degrees apart, reach out to 0.46; the body of radius 0.34 then covers their
  // inner parts and leaves rounded teeth.
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * engine::kPi / 4;
    float cx = 0.5f + 0.36f * std::cos(a), cy = 0.5f + 0.36f * std::sin(a);
    p.circle(cx, cy, 0.1f, metal);
  }
  p.circle(0.5f, 0.5f, 0.34f, metal);
  p.circle(0.5f, 0.5f, 0.14f, Color::rgb(40, 50, 70));
}

void hint_arrow(Renderer& r, const Rect& dest, Color tint, float) {
  // Uses the destination as it is, not a square, so the arrow stretches with its box.
  Pen p{r, dest, tint};
  const Color fill = Color::rgb(255, 214, 80), edge = Color::rgb(120, 70, 10);
  // The dark shapes come first and the smaller bright ones over them, which leaves an outline. The
  // bright shaft runs to 0.52, past the head's top at 0.5, so no gap shows between the two.
  p.rect(0.32f, 0.0f, 0.68f, 0.52f, edge, 0.04f);
  p.poly(std::array<Vec2, 3>{{{0.0f, 0.44f}, {1.0f, 0.44f}, {0.5f, 1.0f}}}, edge);
  p.rect(0.38f, 0.04f, 0.62f, 0.52f, fill);
  p.poly(std::array<Vec2, 3>{{{0.12f, 0.5f}, {0.88f, 0.5f}, {0.5f, 0.92f}}}, fill);
}

void zone_cleared(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  p.circle(0.5f, 0.5f, 0.48f, Color::rgb(30, 110, 60));
  p.circle(0.5f, 0.5f, 0.40f, Color::rgb(70, 190, 100));
  p.line(0.28f, 0.52f, 0.44f, 0.68f, 0.1f, Color::white());
  p.line(0.42f, 0.68f, 0.74f, 0.34f, 0.1f, Color::white());
}

void zone_selected(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  p.circle(0.5f, 0.5f, 0.5f, Color::rgb(255, 236, 150));
  p.circle(0.5f, 0.5f, 0.42f, Color::rgb(230, 150, 30));
  p.poly(std::array<Vec2, 3>{{{0.38f, 0.28f}, {0.74f, 0.5f}, {0.38f, 0.72f}}}, Color::white());
}

void zone_to_play(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  p.circle(0.5f, 0.5f, 0.48f, Color::rgb(40, 80, 150));
  p.circle(0.5f, 0.5f, 0.40f, Color::rgb(80, 150, 240));
  p.poly(std::array<Vec2, 3>{{{0.4f, 0.3f}, {0.72f, 0.5f}, {0.4f, 0.7f}}}, Color::white());
}

void zone_locked(Renderer& r, const Rect& dest, Color tint, float) {
  Pen p{r, square_in(dest), tint};
  p.circle(0.5f, 0.5f, 0.48f, Color::rgb(40, 44, 56));
  p.circle(0.5f, 0.5f, 0.40f, Color::rgb(70, 76, 92));
  // The ring spans 0.28 to 0.56 in height and the body, drawn next, begins at 0.44, so only the
  // upper arch remains as the shackle.
  p.ring(0.5f, 0.42f, 0.14f, 0.06f, Color::rgb(170, 176, 190));
  p.rect(0.30f, 0.44f, 0.70f, 0.72f, Color::rgb(170, 176, 190), 0.04f);
  p.circle(0.5f, 0.56f, 0.05f, Color::rgb(60, 64, 80));
}

// --- World thumbnails: the sky of the world's first zone over its own scenery ----------------------

void sky(const Pen& p, const SkyPalette& s) {
  p.r.fill_vertical_gradient(p.d, p.c(s.top), p.c(s.bottom));
  p.circle(0.76f, 0.24f, 0.1f, s.glow);
}

// Every second mound sits lower by wave. The strip drawn last fills everything from just below top
// down to the picture's foot, so no sky shows beneath the mounds.
void hills(const Pen& p, Color color, float top, float wave) {
  for (int i = 0; i < 4; ++i) {
    float x = static_cast<float>(i) * 0.33f;
    p.r.fill_ellipse(p.at(x, top + wave * static_cast<float>(i % 2)), {p.d.size().x * 0.3f, p.d.size().y * 0.16f},
                     p.c(color), 0, Roundness::Soft);
  }
  p.rect(0, top + 0.08f, 1, 1, color);
}

void forest(const Pen& p) {
  const SkyPalette& s = sky_palette(Setting::Forest, 1);
  sky(p, s);
  hills(p, s.far, 0.58f, 0.05f);
  for (int i = 0; i < 5; ++i) {
    float x = 0.1f + static_cast<float>(i) * 0.2f, y = 0.68f + 0.04f * static_cast<float>(i % 2);
    p.rect(x - 0.015f, y, x + 0.015f, y + 0.14f, Color::rgb(92, 62, 40));
    p.circle(x, y - 0.02f, 0.09f, s.near);
  }
  p.rect(0, 0.84f, 1, 1, Color::rgb(88, 150, 70));
}

void graveyard(const Pen& p) {
  const SkyPalette& s = sky_palette(Setting::Graveyard, 1);
  sky(p, s);
  hills(p, s.far, 0.62f, 0.04f);
  const Color stone = Color::rgb(120, 118, 140);
  for (int i = 0; i < 4; ++i) {
    float x = 0.14f + static_cast<float>(i) * 0.24f;
    p.rect(x - 0.06f, 0.66f, x + 0.06f, 0.86f, stone, 0.05f);
  }
  // Two strokes form a cross in the middle, between the stones at 0.38 and 0.62.
  p.line(0.5f, 0.6f, 0.5f, 0.84f, 0.03f, stone);
  p.line(0.44f, 0.67f, 0.56f, 0.67f, 0.03f, stone);
  p.rect(0, 0.84f, 1, 1, s.near);
}

void dungeon(const Pen& p) {
  const SkyPalette& s = sky_palette(Setting::Dungeon, 1);
  p.r.fill_vertical_gradient(p.d, p.c(s.top), p.c(s.bottom));
  // Each arch is a block with a round top, then the same shape 0.03 narrower at each side in the
  // colour of the upper background, so it reads as a frame around an opening.
  for (int i = 0; i < 3; ++i) {
    float x = 0.2f + static_cast<float>(i) * 0.3f;
    p.rect(x - 0.1f, 0.36f, x + 0.1f, 0.84f, s.far);
    p.circle(x, 0.36f, 0.1f, s.far);
    p.rect(x - 0.07f, 0.42f, x + 0.07f, 0.84f, s.top);
    p.circle(x, 0.42f, 0.07f, s.top);
  }
  // The lights stand midway between the arches at 0.2, 0.5 and 0.8 and beside the outer two; each
  // is a faint halo under a bright core.
  for (float x : {0.05f, 0.35f, 0.65f, 0.95f}) {
    p.circle(x, 0.4f, 0.06f, s.glow.with_alpha(0.35f));
    p.circle(x, 0.4f, 0.025f, s.glow);
  }
  p.rect(0, 0.84f, 1, 1, s.near);
}

void frost(const Pen& p) {
  const SkyPalette& s = sky_palette(Setting::Frost, 1);
  sky(p, s);
  hills(p, s.far, 0.6f, 0.05f);
  for (int i = 0; i < 5; ++i) {
    float x = 0.1f + static_cast<float>(i) * 0.2f, base = 0.86f - 0.03f * static_cast<float>(i % 2);
    // Two overlapping triangles make one tree, the upper one narrower and 0.1 higher at its base.
    p.poly(std::array<Vec2, 3>{{{x - 0.08f, base}, {x + 0.08f, base}, {x, base - 0.22f}}}, s.near);
    p.poly(std::array<Vec2, 3>{{{x - 0.06f, base - 0.1f}, {x + 0.06f, base - 0.1f}, {x, base - 0.3f}}}, s.near);
  }
  p.rect(0, 0.84f, 1, 1, Color::rgb(236, 244, 252));
}

void thumbnail(Renderer& r, const Rect& dest, Color tint, int world) {
  Pen p{r, dest, tint};
  r.push_clip(dest);  // the hills and trees run off the picture's edges
  // The world counts from 0, and a number without a case of its own gets the forest.
  switch (world) {
    case 1: graveyard(p); break;
    case 2: dungeon(p); break;
    case 3: frost(p); break;
    default: forest(p); break;
  }
  r.pop_clip();
  // Drawn after the clip is lifted, so the frame is not cut at the edge. It is at least 2 thick: a
  // short side of 50 would give 1, while 200 gives 4.
  r.outline_rect(dest, times(Color::rgb(20, 24, 36), tint), std::max(2.f, p.len(0.02f)));
}

}  // namespace

std::string world_thumbnail(int world_index) { return "world_" + std::to_string(world_index + 1); }

void register_menu_sprites() {
  engine::SpriteLibrary& lib = engine::SpriteLibrary::shared();
  engine::AssetStore& store = engine::AssetStore::instance();
  auto add = [&](const std::string& name, engine::SpriteDrawFn draw) {
    lib.register_sprite(name, std::move(draw));
    store.register_sprite(name);
  };
  add("life", heart);
  add(kCrystalSprite, crystal);
  add(kGoldSprite, coin);
  add("xp", xp_star);
  add("gear", gear);
  add("hint_arrow", hint_arrow);
  add(kZoneCleared, zone_cleared);
  add(kZoneSelected, zone_selected);
  add(kZoneToPlay, zone_to_play);
  add(kZoneLocked, zone_locked);
  // The index is captured by value, so each sprite keeps its own world: w = 0 registers "world_1"
  // and draws the forest. A higher kThumbnailWorlds also needs a new case in thumbnail.
  for (int w = 0; w < kThumbnailWorlds; ++w)
    add(world_thumbnail(w), [w](Renderer& r, const Rect& d, Color tint, float) { thumbnail(r, d, tint, w); });
  // The powers a level-up prize may hold are loaded by name onto the reward row.
  for (const char* power : {"FROST_NOVA", "ARMAGEDDON", "INVINCIBILITY"})
    if (!store.has(power, engine::AssetKind::Sprite)) store.register_sprite(power);
}

}  // namespace vorlash
