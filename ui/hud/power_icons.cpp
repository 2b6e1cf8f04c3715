/*
 * Draws the powers' icons from code and hands out one identifying colour per power. Registration
 * stores a callback under each sprite name; whenever that sprite is drawn, the callback builds a
 * Pen from the target rectangle and tint and passes it to the picture's function. Pictures are
 * written in units of the Pen's half-size, so they scale with the rectangle, and they paint back
 * to front: backdrop first, highlights last.
 */
#include "ui/hud/power_icons.hpp"

#include <array>
#include <cmath>

#include "engine/render/sprite_library.hpp"
#include "engine/ui/ui_shapes.hpp"
#include "game/power.hpp"

namespace vorlash {

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::Vec2;

namespace {

// Indexed by the power's number, so the order must follow the Power values.
constexpr std::array<Color, POWER_COUNT> kColors = {Color{0.35f, 0.75f, 1.0f, 1}, Color{1.0f, 0.45f, 0.2f, 1},
                                                    Color{1.0f, 0.85f, 0.3f, 1}};
constexpr float kTau = 6.2831853f;

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Draws in a box of half-size h about c, y up, every colour tinted.
struct Pen {
  Renderer& r;
  Vec2 c;
  float h;
  Color tint;
  // Negating y turns y-up picture units into y-down screen ones: with c (100, 100) and h 50,
  // p(0.5, 0.5) gives (125, 75).
  Vec2 p(float x, float y) const { return {c.x + x * h, c.y - y * h}; }
  void line(float x0, float y0, float x1, float y1, float w, Color ink) {
    r.draw_line(p(x0, y0), p(x1, y1), times(ink, tint), w * h);
  }
  void disc(float x, float y, float rad, Color ink) {
    engine::ui::fill_oval(r, p(x, y), {rad * h, rad * h}, times(ink, tint));
  }
  void poly(std::initializer_list<Vec2> pts, Color ink) {
    // Holds at most 12 corners; further ones are dropped.
    std::array<Vec2, 12> out{};
    size_t n = 0;
    for (Vec2 q : pts)
      if (n < out.size()) out[n++] = p(q.x, q.y);
    r.fill_polygon({out.data(), n}, times(ink, tint));
  }
  // A five-pointed star as a fan, so its inner corners fill right.
  void star(float x, float y, float outer, float inner, Color ink) {
    // Each step fills one triangle from the centre to two neighbouring rim points, 36 degrees
    // apart. Step 0 runs from the outer tip at 90 degrees to the inner corner at 126; step 9
    // closes on that first tip.
    for (int i = 0; i < 10; ++i) {
      float a0 = kTau * static_cast<float>(i) / 10 + kTau / 4, a1 = kTau * static_cast<float>(i + 1) / 10 + kTau / 4;
      float r0 = i % 2 ? inner : outer, r1 = i % 2 ? outer : inner;
      std::array<Vec2, 3> tri = {p(x, y), p(x + r0 * std::cos(a0), y + r0 * std::sin(a0)),
                                 p(x + r1 * std::cos(a1), y + r1 * std::sin(a1))};
      r.fill_polygon(tri, times(ink, tint));
    }
  }
};

void backdrop(Pen& g, Color ring) {
  g.disc(0, 0, 0.96f, Color::rgb(18, 22, 36));
  engine::ui::fill_framed_oval(g.r, g.c, {0.96f * g.h, 0.96f * g.h}, Color::clear(), times(ring, g.tint), 0.07f * g.h);
}

void frost_nova(Pen& g) {
  const Color ice = Color::rgb(200, 240, 255), deep = Color::rgb(90, 180, 255);
  backdrop(g, deep);
  for (int i = 0; i < 6; ++i) {
    float a = kTau * static_cast<float>(i) / 6 + kTau / 4;
    Vec2 d{std::cos(a), std::sin(a)};
    g.line(0, 0, 0.7f * d.x, 0.7f * d.y, 0.11f, ice);
    // Two twigs on each arm, turned out by a sixth of a turn.
    for (float side : {-1.f, 1.f}) {
      // The upright arm, at 90 degrees, gets twigs at 30 and 150, so both lean towards its tip.
      float b = a + side * kTau / 6;
      Vec2 at = d * 0.42f;
      g.line(at.x, at.y, at.x + 0.22f * std::cos(b), at.y + 0.22f * std::sin(b), 0.08f, ice);
    }
  }
  // Drawn after the arms to cover the point where they meet.
  g.disc(0, 0, 0.16f, deep);
  g.disc(0, 0, 0.08f, ice);
}

void armageddon(Pen& g) {
  const Color fire = Color::rgb(255, 110, 40), flame = Color::rgb(255, 200, 70), core = Color::rgb(255, 245, 200);
  backdrop(g, fire);
  // The meteor falls from the upper right, its tail behind it.
  g.poly({{-0.05f, 0.35f}, {0.62f, 0.72f}, {0.35f, -0.05f}}, fire);
  g.poly({{0.0f, 0.22f}, {0.45f, 0.5f}, {0.22f, 0.0f}}, flame);
  g.disc(-0.18f, -0.18f, 0.34f, fire);
  g.disc(-0.2f, -0.2f, 0.24f, flame);
  g.disc(-0.24f, -0.24f, 0.12f, core);
  for (Vec2 spark : {Vec2{-0.62f, 0.1f}, Vec2{0.15f, -0.62f}, Vec2{-0.55f, -0.45f}})
    g.disc(spark.x, spark.y, 0.06f, flame);
}

void invincibility(Pen& g) {
  const Color gold = Color::rgb(255, 215, 80), light = Color::rgb(255, 245, 190);
  backdrop(g, gold);
  g.poly({{-0.52f, 0.55f}, {0.52f, 0.55f}, {0.48f, -0.05f}, {0, -0.66f}, {-0.48f, -0.05f}}, gold);
  // The same outline drawn smaller, leaving a gold rim around the dark field.
  g.poly({{-0.4f, 0.44f}, {0.4f, 0.44f}, {0.37f, -0.02f}, {0, -0.5f}, {-0.37f, -0.02f}}, Color::rgb(120, 80, 20));
  g.star(0, 0.04f, 0.3f, 0.13f, light);
}

}  // namespace

Color power_color(int32_t power) {
  return power >= 0 && power < POWER_COUNT ? kColors[static_cast<size_t>(power)] : Color::white();
}

void register_power_icons() {
  using Draw = void (*)(Pen&);
  // PowerMenu sets its sprites from power_name(), so these strings must match what that returns.
  constexpr std::array<std::pair<const char*, Draw>, POWER_COUNT> kIcons = {
      {{"FROST_NOVA", frost_nova}, {"ARMAGEDDON", armageddon}, {"INVINCIBILITY", invincibility}}};
  for (const auto& icon : kIcons)
    engine::SpriteLibrary::shared().register_sprite(
        icon.first, [draw = icon.second](Renderer& r, const Rect& d, Color tint, float) {
          // Half the shorter side keeps the picture round and inside: a 200 by 120 rectangle gives
          // h = 60.
          Pen g{r, d.center(), std::min(d.size().x, d.size().y) * 0.5f, tint};
          draw(g);
        });
}

}  // namespace vorlash
