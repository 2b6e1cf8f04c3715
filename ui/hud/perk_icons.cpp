/*
 * Draws the perk and condition icons from simple shapes at run time, with no image files for them
 * here. Two tables, indexed by the Upgrade and condition values, give each icon a figure, a count
 * and a colour. The two register functions hand the shared sprite library one drawing callback per
 * name. When a callback runs, it sets up a Pen over the target rectangle, paints the backing first
 * and then passes the table row to draw_glyph. Because the tables are found by position alone, a
 * new enum value needs its row at the same place.
 */
#include "ui/hud/perk_icons.hpp"

#include <array>
#include <cmath>

#include "combat/perk_catalogue.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/ui_shapes.hpp"
#include "game/conditions.hpp"

namespace vorlash {

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::Vec2;

namespace {

using G = Glyph;
constexpr Color rgb(int r, int g, int b) { return Color::rgb(r, g, b); }
// Multiplies channel by channel, alpha included: a white tint changes nothing, and a tint with
// alpha 0.5 halves the opacity.
constexpr Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// These stay above both tables, whose rows copy them: within one source file, globals that need
// run-time initialisation are set up in order of definition.
const Color kRed = rgb(235, 70, 70), kGreen = rgb(90, 210, 100), kBlue = rgb(90, 160, 250), kGold = rgb(250, 200, 60),
            kWhite = rgb(245, 245, 245), kPurple = rgb(180, 110, 240), kOrange = rgb(250, 140, 50),
            kCyan = rgb(120, 230, 240), kGrey = rgb(150, 150, 160), kPink = rgb(250, 130, 190),
            kBrown = rgb(170, 120, 80), kYellow = rgb(255, 240, 110);

// One row per Upgrade value, in enum order.
const std::array<PerkGlyph, Upgrade::COUNT> kGlyphs = {{
    {G::Sword, 1, kWhite},      // MORE_DAMAGE
    {G::Heart, 1, kRed},        // MORE_MAX_HP
    {G::Shield, 1, kBlue},      // LESS_INCOMING_DAMAGE
    {G::Drop, 1, kGreen},       // MORE_HP_FROM_ORBS
    {G::Bullets, 1, kYellow},   // MORE_ATTACK_SPEED
    {G::Coin, 1, kGold},        // MORE_GOLD_FROM_MONSTERS
    {G::Star, 1, kCyan},        // MORE_XP_FROM_MONSTERS
    {G::Wing, 1, kWhite},       // MORE_DODGE_CHANCE_WHEN_JUMPING
    {G::Blank, 1, kGrey},       // RESERVED_FOR_PERM_UPDATE_1
    {G::Blank, 2, kGrey},       // RESERVED_FOR_PERM_UPDATE_2
    {G::Blank, 3, kGrey},       // RESERVED_FOR_PERM_UPDATE_3
    {G::Blank, 4, kGrey},       // RESERVED_FOR_PERM_UPDATE_4
    {G::Cross, 1, kGold},       // ANGEL_HEAL
    {G::Heart, 2, kGold},       // MORE_MAX_HP_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE
    {G::Sword, 2, kGold},       // MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE
    {G::Spark, 3, kCyan},       // RICOCHET
    {G::Arrow, 2, kWhite},      // MULTISHOT
    {G::Bounce, 1, kGreen},     // BOUNCY_SHOT
    {G::Fan, 3, kWhite},        // DIAGONAL_SHOT
    {G::Arrow, -1, kOrange},    // REAR_SHOT
    {G::Bullets, 4, kOrange},   // GATLING
    {G::Pierce, 1, kWhite},     // PIERCING_SHOTS
    {G::Jump, 3, kCyan},        // TRIPLE_JUMP
    {G::Plus, 1, kRed},         // LIFE_PLUS
    {G::Anvil, 1, kGrey},       // TANKER
    {G::Shield, 2, kGrey},      // UNBREAKABLE
    {G::Fang, 1, kRed},         // VAMPIRISM
    {G::Sword, 3, kOrange},     // ATTACK_PLUS
    {G::Fist, 1, kRed},         // RAGE
    {G::Bullets, 2, kCyan},     // FIRE_RATE_PLUS
    {G::Star, 2, kRed},         // MORE_CRIT_DAMAGE
    {G::Crosshair, 2, kRed},    // MORE_CRIT_CHANCE
    {G::Eye, 1, kPurple},       // FOCUS
    {G::Missile, 1, kOrange},   // GUIDED_MISSILES
    {G::Blast, 1, kYellow},     // BLAST_SHOT
    {G::Rifle, 1, kGrey},       // RIFLE_COMPONENT
    {G::Pellets, 5, kOrange},   // SHOTGUN
    {G::Grenade, 1, kGreen},    // GRENADE_LAUNCHER
    {G::Feather, 1, kCyan},     // LEVITATE
    {G::Mask, 1, kPurple},      // SNEAKY
    {G::Rocket, 1, kOrange},    // ROCKET_JUMP
    {G::Sun, 1, kPurple},       // DARK_ESSENCE
    {G::Flame, 1, kOrange},     // BURN_ESSENCE
    {G::Snow, 1, kCyan},        // COLD_ESSENCE
    {G::Bolt, 1, kYellow},      // BOLT_ESSENCE
    {G::Poison, 1, kGreen},     // POISON_ESSENCE
    {G::Orb, 3, kYellow},       // BOLT_CIRCLE
    {G::Orb, 3, kOrange},       // FIRE_CIRCLE
    {G::Orb, 3, kWhite},        // HOLY_CIRCLE
    {G::Orb, 3, kCyan},         // ICE_CIRCLE
    {G::Clock, 1, kBlue},       // BLOCK
    {G::Drip, 2, kRed},         // BLOODSEEKER
    {G::Fist, 2, kOrange},      // CLOSE_COMBAT
    {G::Dash, 1, kCyan},        // DASH
    {G::Nova, 8, kPurple},      // DEATH_NOVA
    {G::Dummy, 1, kBrown},      // DUMMY
    {G::Clover, 1, kGreen},     // EXTRA_CHANCE
    {G::Flame, 3, kRed},        // FLAMETHROWER
    {G::Grenade, 2, kOrange},   // GRENADE_TOSS
    {G::Crosshair, 1, kWhite},  // HEAD_SHOT
    {G::Skull, 1, kRed},        // KILLING_SPREE
    {G::Skull, 2, kGold},       // LAST_CHANCE
    {G::Shields, 2, kBlue},     // ROTATING_SHIELDS
    {G::Boot, 1, kBrown},       // STOMP
    {G::Wall, 1, kGrey},        // WALL_JUMP
    {G::Cross, 2, kGreen},      // HEAL
    {G::Ghost, 1, kCyan},       // PHANTOM_ORB
    {G::Flask, 1, kGreen},      // TOXIC_RESIST
    {G::Snail, 1, kBlue},       // SLOW_RESIST
    {G::Drip, 1, kPink},        // BLEED_RESIST
    {G::Dwarf, 1, kBrown},      // DWARF_FORM
    {G::Gear, 1, kGrey},        // UNBREAKABLE_SHOOTER
    {G::Sun, 2, kGold},         // HOLY_ESSENCE
}};

// Draws in a box of half-size h about c, with y up.
struct Pen {
  // A reference, so a Pen lives no longer than the draw call that supplied the renderer.
  Renderer& r;
  Vec2 c;
  float h;
  // The current colour, used by the drawing helpers below. Figures change it midway for details
  // such as eyes and do not put it back, so each icon starts with a fresh Pen.
  Color ink;
  // Turns figure coordinates, roughly -1 to 1 with y up, into target coordinates with y down. With
  // c = (50, 50) and h = 20, the point (0.5, 0.5) becomes (60, 40).
  Vec2 p(float x, float y) const { return {c.x + x * h, c.y - y * h}; }
  // Lengths such as radii and line widths are scaled without the y flip or the offset that p
  // applies.
  float s(float v) const { return v * h; }
  void line(float x0, float y0, float x1, float y1, float w) { r.draw_line(p(x0, y0), p(x1, y1), ink, s(w)); }
  void dot(float x, float y, float rad) { engine::ui::fill_oval(r, p(x, y), {s(rad), s(rad)}, ink); }
  void ring(float x, float y, float rad, float w) {
    // The fill is fully clear, so what is already drawn inside the ring stays visible.
    engine::ui::fill_framed_oval(r, p(x, y), {s(rad), s(rad)}, Color::clear(), ink, s(w));
  }
  // Takes the lower left and upper right corners, with x0 <= x1 and y0 <= y1.
  void box(float x0, float y0, float x1, float y1, float radius = 0) {
    // The flip in p swaps top and bottom, so y1 goes with the first corner. About a centre of (0,
    // 0) with h = 10, box(-0.5, -0.2, 0.5, 0.4) gives the corners (-5, -4) and (5, 2).
    Vec2 a = p(x0, y1), b = p(x1, y0);
    engine::ui::fill_box(r, {a, b}, s(radius), ink);
  }
  // Takes up to 16 points in figure coordinates; further ones are dropped rather than written past
  // the buffer. The longest outline here, the ghost's body, has 7.
  void poly(std::initializer_list<Vec2> pts) {
    std::array<Vec2, 16> out{};
    size_t n = 0;
    for (Vec2 q : pts)
      if (n < out.size()) out[n++] = p(q.x, q.y);
    r.fill_polygon({out.data(), n}, ink);
  }
  // Places 2 * points corners that alternate between the outer and inner radius, with the first
  // tip straight up. turn is in radians and rotates the star anticlockwise as seen on screen. The
  // buffer holds 24 corners, so a star has room for 12 tips.
  void star(float x, float y, float outer, float inner, int points, float turn = 0) {
    std::array<Vec2, 24> out{};
    size_t n = 0;
    for (int i = 0; i < points * 2 && n < out.size(); ++i) {
      // The last term is a quarter turn, which puts corner 0 at the top. With 5 points each
      // further corner is 36 degrees on, so tips are 72 degrees apart.
      float a = turn + 3.14159265f * static_cast<float>(i) / static_cast<float>(points) + 1.5707963f;
      float rad = i % 2 ? inner : outer;
      out[n++] = p(x + rad * std::cos(a), y + rad * std::sin(a));
    }
    // Fan from the centre so concave stars fill right.
    for (size_t i = 0; i < n; ++i) {
      // The modulo closes the shape: with 10 corners the last triangle joins corner 9 to corner 0.
      std::array<Vec2, 3> tri = {p(x, y), out[i], out[(i + 1) % n]};
      r.fill_polygon(tri, ink);
    }
  }
};

// Two discs for the lobes and a triangle for the point, shared by the Heart and Plus figures.
void draw_heart(Pen& g) {
  g.dot(-0.27f, 0.15f, 0.3f);
  g.dot(0.27f, 0.15f, 0.3f);
  g.poly({{-0.55f, 0.05f}, {0.55f, 0.05f}, {0, -0.6f}});
}

// Draws one figure in the pen's current ink. What the row's count means depends on the figure: a
// number of repeated parts, a switch for an extra mark, or a direction by its sign; some figures
// ignore it. Later shapes cover earlier ones, so details come after the body, and g.ink may be
// left at a detail colour on return.
void draw_glyph(Pen& g, const PerkGlyph& row) {
  const int n = row.count;
  switch (row.figure) {
    case G::Sword:
      g.line(-0.5f, -0.5f, 0.5f, 0.5f, 0.14f);
      g.line(-0.45f, -0.15f, -0.15f, -0.45f, 0.12f);
      // Adds n - 1 pips from the right towards the left, which tells the sword perks apart: n = 3
      // puts them at x = 0.45 and 0.20, n = 1 draws none.
      for (int i = 1; i < n; ++i) g.dot(0.45f - 0.25f * static_cast<float>(i - 1), -0.5f, 0.09f);
      break;
    case G::Heart:
      draw_heart(g);
      if (n > 1) g.star(0.45f, 0.45f, 0.22f, 0.1f, 5);
      break;
    case G::Shield:
      g.poly({{-0.5f, 0.55f}, {0.5f, 0.55f}, {0.45f, -0.1f}, {0, -0.6f}, {-0.45f, -0.1f}});
      if (n > 1) {
        g.ink = Color::rgb(40, 40, 50);
        g.box(-0.08f, -0.3f, 0.08f, 0.35f);
      }
      break;
    case G::Drop:
      g.dot(0, -0.2f, 0.35f);
      g.poly({{-0.3f, -0.05f}, {0.3f, -0.05f}, {0, 0.6f}});
      break;
    case G::Bullets:
      for (int i = 0; i < n; ++i) {
        // Spreads the rounds evenly from -0.45 to 0.45: n = 4 gives -0.45, -0.15, 0.15 and 0.45. A
        // single round takes the 0.5 branch, which centres it and avoids dividing by zero.
        float x = -0.45f + 0.9f * (n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f);
        g.box(x - 0.1f, -0.45f, x + 0.1f, 0.2f, 0.03f);
        g.dot(x, 0.22f, 0.1f);
      }
      break;
    case G::Coin:
      g.dot(0, 0, 0.55f);
      g.ink = Color::rgb(180, 130, 30);
      g.ring(0, 0, 0.4f, 0.08f);
      break;
    case G::Star:
      g.star(0, 0, 0.6f, 0.25f, 5);
      if (n > 1) g.star(0.45f, 0.45f, 0.22f, 0.1f, 4);
      break;
    case G::Wing:
      g.poly({{-0.55f, 0.1f}, {0.5f, 0.55f}, {0.3f, 0.1f}, {0.45f, -0.05f}, {0.15f, -0.25f}, {0.2f, -0.45f}});
      break;
    case G::Blank:
      // The row starts at the left edge and is not centred: one dot sits at -0.45, and four end at
      // 0.45.
      for (int i = 0; i < n; ++i) g.dot(-0.45f + 0.3f * static_cast<float>(i), 0, 0.09f);
      break;
    case G::Cross:
      g.box(-0.15f, -0.55f, 0.15f, 0.55f);
      g.box(-0.55f, -0.15f, 0.55f, 0.15f);
      if (n < 2) g.ring(0, 0.62f, 0.25f, 0.06f);  // the angel's halo
      break;
    case G::Plus:
      draw_heart(g);
      // White keeps the plus sign readable on the heart, which has just been filled with the row's
      // colour.
      g.ink = Color::white();
      g.box(-0.07f, -0.25f, 0.07f, 0.25f);
      g.box(-0.25f, -0.07f, 0.25f, 0.07f);
      break;
    case G::Spark:
      g.dot(-0.5f, -0.3f, 0.12f);
      g.line(-0.5f, -0.3f, 0.0f, 0.35f, 0.06f);
      g.line(0.0f, 0.35f, 0.5f, -0.2f, 0.06f);
      g.star(0.0f, 0.35f, 0.22f, 0.09f, 4);
      g.star(0.5f, -0.2f, 0.22f, 0.09f, 4);
      break;
    case G::Arrow: {
      // A negative count means one arrow pointing backwards. For -1, d mirrors every x, so the
      // shaft runs from 0.5 to -0.3 and the tip lies at -0.6.
      float d = n < 0 ? -1.f : 1.f;
      int rows = n < 0 ? 1 : n;
      for (int i = 0; i < rows; ++i) {
        // Rows are 0.5 apart from the top down, so two arrows lie at 0.25 and -0.25; a lone arrow
        // is centred.
        float y = rows > 1 ? 0.25f - 0.5f * static_cast<float>(i) : 0;
        g.line(-0.5f * d, y, 0.3f * d, y, 0.1f);
        g.poly({{0.25f * d, y + 0.2f}, {0.6f * d, y}, {0.25f * d, y - 0.2f}});
      }
      break;
    }
    case G::Bounce:
      g.line(-0.6f, 0.5f, -0.1f, -0.4f, 0.08f);
      g.line(-0.1f, -0.4f, 0.5f, 0.4f, 0.08f);
      g.box(-0.6f, -0.6f, 0.6f, -0.48f);
      g.dot(0.5f, 0.4f, 0.13f);
      break;
    case G::Fan:
      // The three rays are fixed whatever the count. Each has length 1 from (-0.4, 0), so the
      // middle one ends at x = 0.6 and the outer ones slant by about 26 degrees.
      for (float a : {-0.45f, 0.f, 0.45f}) g.line(-0.4f, 0, -0.4f + std::cos(a), std::sin(a), 0.09f);
      g.dot(-0.4f, 0, 0.14f);
      break;
    case G::Pierce:
      g.ring(0.05f, 0, 0.3f, 0.08f);
      g.line(-0.6f, 0, 0.6f, 0, 0.1f);
      g.poly({{0.4f, 0.18f}, {0.65f, 0}, {0.4f, -0.18f}});
      break;
    case G::Jump:
      for (int i = 0; i < n; ++i) {
        // Chevrons stack upwards in steps of 0.4. Three have their bases at -0.45, -0.05 and 0.35,
        // with the top tip at 0.5; a fourth would reach 0.9.
        float y = -0.45f + 0.4f * static_cast<float>(i);
        g.poly({{-0.35f, y - 0.1f},
                {0, y + 0.15f},
                {0.35f, y - 0.1f},
                {0.35f, y - 0.2f},
                {0, y + 0.02f},
                {-0.35f, y - 0.2f}});
      }
      break;
    case G::Anvil:
      g.box(-0.55f, 0.05f, 0.55f, 0.35f, 0.04f);
      g.box(-0.2f, -0.35f, 0.2f, 0.05f);
      g.box(-0.45f, -0.55f, 0.45f, -0.35f);
      break;
    case G::Fang:
      g.poly({{-0.5f, 0.4f}, {-0.15f, 0.4f}, {-0.32f, -0.5f}});
      g.poly({{0.15f, 0.4f}, {0.5f, 0.4f}, {0.32f, -0.5f}});
      g.box(-0.6f, 0.35f, 0.6f, 0.5f);
      break;
    case G::Fist:
      g.box(-0.4f, -0.35f, 0.35f, 0.3f, 0.12f);
      for (int i = 0; i < 4; ++i) g.dot(-0.3f + 0.2f * static_cast<float>(i), 0.33f, 0.1f);
      if (n > 1) g.line(0.45f, -0.4f, 0.65f, 0.5f, 0.08f);
      break;
    case G::Flame:
      for (int i = 0; i < n; ++i) {
        // One flame is centred at full size; several shrink to 0.55 and step right from -0.35.
        // Three land at -0.35, 0 and 0.35, the count for which this spacing is symmetrical.
        float x = n > 1 ? -0.35f + 0.35f * static_cast<float>(i) : 0;
        float k = n > 1 ? 0.55f : 1.f;
        g.dot(x, -0.25f * k, 0.3f * k);
        g.poly({{x - 0.3f * k, -0.2f * k}, {x + 0.3f * k, -0.2f * k}, {x + 0.1f * k, 0.65f * k}});
      }
      break;
    case G::Eye:
      g.poly({{-0.6f, 0}, {0, 0.35f}, {0.6f, 0}, {0, -0.35f}});
      g.ink = Color::rgb(30, 30, 40);
      g.dot(0, 0, 0.18f);
      break;
    case G::Missile:
      g.box(-0.45f, -0.12f, 0.3f, 0.12f, 0.1f);
      g.poly({{0.3f, 0.15f}, {0.6f, 0}, {0.3f, -0.15f}});
      g.poly({{-0.45f, 0.1f}, {-0.6f, 0.3f}, {-0.3f, 0.1f}});
      g.poly({{-0.45f, -0.1f}, {-0.6f, -0.3f}, {-0.3f, -0.1f}});
      break;
    case G::Blast: g.star(0, 0, 0.6f, 0.3f, 8); break;
    case G::Rifle:
      g.box(-0.6f, -0.05f, 0.6f, 0.08f);
      g.box(-0.6f, -0.3f, -0.3f, 0.08f);
      g.box(0.0f, 0.08f, 0.2f, 0.2f);
      break;
    case G::Pellets:
      for (int i = 0; i < n; ++i) {
        // Fans the pellets over an arc from -0.6 to 0.6 radians, in steps of 0.3 for five. The max
        // keeps a count of 1 from dividing by zero; that pellet then sits at the lower end of the
        // arc.
        float a = -0.6f + 1.2f * static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1));
        g.dot(0.5f * std::cos(a), 0.5f * std::sin(a), 0.1f);
      }
      g.dot(-0.4f, 0, 0.16f);
      break;
    case G::Grenade:
      g.dot(0, -0.1f, 0.42f);
      g.box(-0.12f, 0.3f, 0.12f, 0.5f);
      if (n > 1) g.line(0.12f, 0.45f, 0.45f, 0.6f, 0.06f);
      break;
    case G::Feather:
      g.poly({{-0.45f, -0.55f}, {0.5f, 0.55f}, {0.1f, -0.1f}});
      g.line(-0.5f, -0.6f, 0.3f, 0.3f, 0.05f);
      break;
    case G::Mask:
      g.box(-0.6f, -0.15f, 0.6f, 0.25f, 0.15f);
      g.ink = Color::rgb(30, 30, 40);
      g.dot(-0.25f, 0.05f, 0.1f);
      g.dot(0.25f, 0.05f, 0.1f);
      break;
    case G::Rocket:
      g.poly({{-0.2f, -0.3f}, {0.2f, -0.3f}, {0.2f, 0.3f}, {0, 0.6f}, {-0.2f, 0.3f}});
      // The half turn points the star's first tip downwards, as exhaust below the body.
      g.star(0, -0.45f, 0.25f, 0.1f, 5, 3.14159f);
      break;
    case G::Orb:
      g.ring(0, 0, 0.45f, 0.05f);
      for (int i = 0; i < n; ++i) {
        // Spaces the orbs evenly round the ring, starting at the right: three sit at 0, 120 and
        // 240 degrees.
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        g.dot(0.45f * std::cos(a), 0.45f * std::sin(a), 0.16f);
      }
      break;
    case G::Clock:
      // The same outline as the Shield figure, here with a clock face on it.
      g.poly({{-0.5f, 0.55f}, {0.5f, 0.55f}, {0.45f, -0.1f}, {0, -0.6f}, {-0.45f, -0.1f}});
      g.ink = Color::white();
      g.ring(0, 0.05f, 0.25f, 0.06f);
      g.line(0, 0.05f, 0, 0.22f, 0.05f);
      g.line(0, 0.05f, 0.13f, 0.05f, 0.05f);
      break;
    case G::Skull:
      g.dot(0, 0.1f, 0.42f);
      g.box(-0.22f, -0.45f, 0.22f, -0.1f);
      g.ink = Color::rgb(30, 30, 40);
      g.dot(-0.16f, 0.1f, 0.11f);
      g.dot(0.16f, 0.1f, 0.11f);
      if (n > 1) g.line(-0.2f, -0.6f, 0.2f, -0.6f, 0.06f);
      break;
    case G::Dash:
      g.poly({{0.0f, 0.3f}, {0.6f, 0}, {0.0f, -0.3f}});
      // Three speed lines at y = 0.2, 0 and -0.2 trail the arrowhead; the count plays no part.
      for (int i = 0; i < 3; ++i)
        g.line(-0.6f, 0.2f - 0.2f * static_cast<float>(i), -0.1f, 0.2f - 0.2f * static_cast<float>(i), 0.07f);
      break;
    case G::Nova:
      for (int i = 0; i < n; ++i) {
        // Rays start at 0.2 and not at the centre, leaving a gap round the 0.16 core. Eight of
        // them are 45 degrees apart.
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        g.line(0.2f * std::cos(a), 0.2f * std::sin(a), 0.6f * std::cos(a), 0.6f * std::sin(a), 0.08f);
      }
      g.dot(0, 0, 0.16f);
      break;
    case G::Dummy:
      g.dot(0, 0.35f, 0.2f);
      g.box(-0.08f, -0.6f, 0.08f, 0.2f);
      g.box(-0.45f, -0.05f, 0.45f, 0.08f);
      break;
    case G::Clover:
      for (Vec2 d : {Vec2{0, 0.25f}, Vec2{0.25f, 0}, Vec2{0, -0.25f}, Vec2{-0.25f, 0}}) g.dot(d.x, d.y, 0.24f);
      g.line(0, 0, 0.3f, -0.6f, 0.07f);
      break;
    case G::Boot:
      g.box(-0.3f, -0.2f, 0.1f, 0.55f);
      g.box(-0.3f, -0.5f, 0.5f, -0.15f, 0.1f);
      // This line and the triangle below it form a small arrow pointing down beside the boot's
      // leg.
      g.line(0.2f, 0.6f, 0.2f, 0.2f, 0.05f);
      g.poly({{0.05f, 0.3f}, {0.35f, 0.3f}, {0.2f, 0.1f}});
      break;
    case G::Shields:
      g.ring(0, 0, 0.4f, 0.04f);
      g.box(-0.65f, -0.2f, -0.42f, 0.2f, 0.05f);
      g.box(0.42f, -0.2f, 0.65f, 0.2f, 0.05f);
      g.dot(0, 0, 0.12f);
      break;
    case G::Wall:
      g.box(0.35f, -0.6f, 0.6f, 0.6f);
      g.poly({{-0.4f, -0.4f}, {0.25f, 0.1f}, {0.25f, 0.35f}, {-0.4f, -0.15f}});
      break;
    case G::Ghost:
      // The disc rounds the head, and the polygon from its middle down adds the body with a zigzag
      // hem.
      g.dot(0, 0.15f, 0.4f);
      g.poly(
          {{-0.4f, 0.15f}, {0.4f, 0.15f}, {0.4f, -0.55f}, {0.2f, -0.4f}, {0, -0.55f}, {-0.2f, -0.4f}, {-0.4f, -0.55f}});
      g.ink = Color::rgb(30, 30, 40);
      g.dot(-0.14f, 0.2f, 0.08f);
      g.dot(0.14f, 0.2f, 0.08f);
      break;
    case G::Flask:  // struck through for the resist, plain for the condition
      g.box(-0.1f, 0.15f, 0.1f, 0.55f);
      g.poly({{-0.1f, 0.15f}, {0.1f, 0.15f}, {0.45f, -0.55f}, {-0.45f, -0.55f}});
      g.ink = Color::rgb(220, 60, 60);
      if (n > 0) g.line(-0.5f, -0.6f, 0.5f, 0.6f, 0.07f);
      break;
    case G::Snail:
      g.ring(0.05f, 0.05f, 0.35f, 0.09f);
      g.dot(0.05f, 0.05f, 0.1f);
      g.box(-0.6f, -0.4f, 0.55f, -0.28f);
      g.ink = Color::rgb(220, 60, 60);
      // As with the flask, the SLOW_RESIST row passes 1 and is struck through, while the SLOW
      // condition passes 0 and stays plain.
      if (n > 0) g.line(-0.5f, -0.6f, 0.5f, 0.6f, 0.07f);
      break;
    case G::Drip:
      for (int i = 0; i < n; ++i) {
        float x = n > 1 ? -0.25f + 0.5f * static_cast<float>(i) : 0;
        g.dot(x, -0.2f, 0.22f);
        g.poly({{x - 0.19f, -0.1f}, {x + 0.19f, -0.1f}, {x, 0.4f}});
      }
      // Here a count of 1 means struck through, unlike in most figures where it is the plain form:
      // BLEED_RESIST uses it, while BLOODSEEKER and BLEEDER pass 2 for two plain drops.
      if (n == 1) {
        g.ink = Color::rgb(220, 60, 60);
        g.line(-0.5f, -0.6f, 0.5f, 0.6f, 0.07f);
      }
      break;
    case G::Dwarf:
      g.poly({{-0.3f, 0.2f}, {0.3f, 0.2f}, {0, 0.65f}});
      g.dot(0, 0.05f, 0.2f);
      g.poly({{-0.25f, -0.05f}, {0.25f, -0.05f}, {0, -0.6f}});
      break;
    case G::Gear:
      // Inner and outer radii this close together make short, blunt tips that read as gear teeth.
      g.star(0, 0, 0.6f, 0.45f, 8);
      g.ink = Color::rgb(30, 30, 40);
      g.dot(0, 0, 0.18f);
      break;
    case G::Crosshair:
      g.ring(0, 0, 0.42f, 0.07f);
      g.line(-0.6f, 0, -0.2f, 0, 0.07f);
      g.line(0.2f, 0, 0.6f, 0, 0.07f);
      g.line(0, -0.6f, 0, -0.2f, 0.07f);
      g.line(0, 0.2f, 0, 0.6f, 0.07f);
      if (n > 1) g.dot(0, 0, 0.1f);
      break;
    case G::Bolt:
      g.poly({{0.1f, 0.6f}, {-0.35f, -0.05f}, {0.0f, -0.05f}, {-0.1f, -0.6f}, {0.35f, 0.1f}, {0.0f, 0.1f}});
      break;
    case G::Snow:
      for (int i = 0; i < 3; ++i) {
        // Each line crosses the whole figure, so three of them 60 degrees apart make six arms.
        float a = 3.14159265f * static_cast<float>(i) / 3;
        g.line(-0.55f * std::cos(a), -0.55f * std::sin(a), 0.55f * std::cos(a), 0.55f * std::sin(a), 0.09f);
      }
      break;
    case G::Poison:
      g.dot(0, 0.05f, 0.42f);
      g.ink = Color::rgb(30, 60, 30);
      g.dot(-0.15f, 0.12f, 0.1f);
      g.dot(0.15f, 0.12f, 0.1f);
      g.line(-0.45f, -0.55f, 0.45f, -0.35f, 0.08f);
      break;
    case G::Sun:
      g.dot(0, 0, 0.3f);
      for (int i = 0; i < 8; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 8;
        g.line(0.4f * std::cos(a), 0.4f * std::sin(a), 0.6f * std::cos(a), 0.6f * std::sin(a), 0.08f);
      }
      // The dark rows pass 1 and the holy rows 2. The covering disc sits up and to the right of
      // the core, leaving a crescent at the lower left.
      if (n < 2) {
        g.ink = Color::rgb(30, 20, 40);
        g.dot(0.1f, 0.08f, 0.22f);  // the dark one is eclipsed
      }
      break;
    // The enum's end marker draws nothing. Listing it in place of a default lets compilers that
    // check enum switches report a new figure that has no case.
    case G::Count: break;
  }
}

// Paints the rarity shape in its colour and then a slightly smaller dark one over it, so the
// uncovered edge becomes the rim. Rarity changes the outline as well as the colour.
void draw_frame(Renderer& r, const Rect& d, Rarity rarity, Color tint) {
  Vec2 c = d.center();
  // The shorter side decides the size, so in a rectangle that is not square the frame keeps its
  // proportions and stays centred.
  float h = std::min(d.size().x, d.size().y) * 0.5f;
  Color col = times(perk_frame_color(rarity), tint);
  Color back = times(Color::rgb(28, 30, 44), tint);
  Pen g{r, c, h, col};
  switch (rarity) {
    case Rarity::Common:
      // The rim is the difference between the two boxes, 0.92 - 0.8 = 0.12 of the half-size.
      g.box(-0.92f, -0.92f, 0.92f, 0.92f, 0.25f);
      g.ink = back;
      g.box(-0.8f, -0.8f, 0.8f, 0.8f, 0.18f);
      break;
    case Rarity::Rare:
      g.dot(0, 0, 0.95f);
      g.ink = back;
      g.dot(0, 0, 0.83f);
      break;
    case Rarity::Epic: {
      std::array<Vec2, 6> hex{}, inner{};
      for (size_t i = 0; i < 6; ++i) {
        // Corners are 60 degrees apart, beginning at the right, so the hexagon has points at the
        // sides and flat edges at top and bottom.
        float a = 1.0471976f * static_cast<float>(i);
        hex[i] = g.p(0.97f * std::cos(a), 0.97f * std::sin(a));
        inner[i] = g.p(0.84f * std::cos(a), 0.84f * std::sin(a));
      }
      // These corners have already been through g.p, so they go straight to the renderer; g.poly
      // would transform them a second time.
      r.fill_polygon(hex, col);
      r.fill_polygon(inner, back);
      break;
    }
    case Rarity::Legendary:
      // The turn is 22.5 degrees, half the 45 between tips, so a notch and not a tip faces
      // straight up. The notches reach in to 0.8, which leaves the 0.78 disc below just inside the
      // star.
      g.star(0, 0, 1.0f, 0.8f, 8, 0.3927f);
      g.ink = back;
      g.dot(0, 0, 0.78f);
      break;
  }
}

}  // namespace

// An index outside the table, such as -1, gives a default PerkGlyph instead of reading out of
// bounds.
PerkGlyph perk_glyph(int32_t upgrade) {
  return upgrade >= 0 && upgrade < Upgrade::COUNT ? kGlyphs[static_cast<size_t>(upgrade)] : PerkGlyph{};
}

// A view of the static table, not a copy; an entry's position is its Upgrade value.
std::span<const PerkGlyph> perk_glyphs() { return kGlyphs; }

// Gives the untinted rim colour; Common and any value not listed share the grey.
Color perk_frame_color(Rarity rarity) {
  switch (rarity) {
    case Rarity::Rare: return Color::rgb(70, 140, 255);
    case Rarity::Epic: return Color::rgb(175, 90, 240);
    case Rarity::Legendary: return Color::rgb(250, 200, 50);
    default: return Color::rgb(165, 170, 180);
  }
}

namespace {

// One row per condition, in enum order: what the hero's icon over its health bar shows.
const std::array<PerkGlyph, CONDITIONS_COUNT> kConditionGlyphs = {{
    {G::Shield, 1, rgb(200, 110, 100)},  // WEAK
    {G::Snail, 0, kBlue},                // SLOW
    {G::Shield, 1, kGold},               // INVINCIBLE
    {G::Drip, 2, kRed},                  // BLEEDER
    {G::Flask, 0, kGreen},               // TOXIC
    {G::Flame, 1, kOrange},              // BURN
    {G::Snow, 1, kCyan},                 // COLD
    {G::Poison, 1, kGreen},              // POISON
    {G::Bolt, 1, kYellow},               // BOLT
    {G::Sun, 2, kGold},                  // HOLY
    {G::Sun, 1, kPurple},                // DARK
    {G::Star, 2, kYellow},               // STUNNER
    {G::Ghost, 1, kCyan},                // PHANTOM
    {G::Snow, 1, kWhite},                // FROZEN
    {G::Boot, 1, kBrown},                // ROOTER
}};

}  // namespace

// Registers one callback per condition under the name that condition_icon returns. Nothing is
// drawn until the library runs a callback.
void register_condition_icons() {
  for (int32_t c = 0; c < CONDITIONS_COUNT; ++c) {
    // The row is copied and then captured by value, so the stored callback does not depend on
    // anything local to this loop.
    const PerkGlyph row = kConditionGlyphs[static_cast<size_t>(c)];
    engine::SpriteLibrary::shared().register_sprite(std::string(condition_icon(c)),
                                                    [row](Renderer& r, const Rect& d, Color tint, float /*fill*/) {
                                                      // A dark disc ringed in the condition's colour, so it reads over
                                                      // any room.
                                                      float radius = std::min(d.size().x, d.size().y) * 0.5f;
                                                      Pen frame{r, d.center(), radius, times(rgb(22, 24, 34), tint)};
                                                      frame.dot(0, 0, 1);
                                                      // The frame pen is reused for the ring, so its ink
                                                      // has to change after the disc; in the old colour
                                                      // the ring would vanish into it.
                                                      frame.ink = times(row.color, tint);
                                                      frame.ring(0, 0, 0.94f, 0.09f);
                                                      // A second pen, scaled to 0.95 of the radius, draws
                                                      // the figure about the same centre. The ring,
                                                      // painted earlier, may be overlapped by figures that
                                                      // reach far out.
                                                      Pen g{r, d.center(), radius * 0.95f, times(row.color, tint)};
                                                      draw_glyph(g, row);
                                                    });
  }
}

// Registers one callback per upgrade under its upgrade_name. Unlike the condition icons, these
// capture just the index and look up rarity and glyph on each draw.
void register_perk_icons() {
  for (int32_t u = 0; u < Upgrade::COUNT; ++u) {
    engine::SpriteLibrary::shared().register_sprite(
        std::string(upgrade_name(u)), [u](Renderer& r, const Rect& d, Color tint, float /*fill*/) {
          Rarity rarity = Upgrade_System::rarity(u);
          // The frame has to come first: its dark backing fills the middle and would cover the
          // figure.
          draw_frame(r, d, rarity, tint);
          PerkGlyph row = perk_glyph(u);
          // The 0.74 keeps figures clear of the rim: a point at 0.6 lands at about 0.44 of the
          // half-size, while the smallest backing, the Legendary disc, reaches 0.78.
          Pen g{r, d.center(), std::min(d.size().x, d.size().y) * 0.5f * 0.74f, times(row.color, tint)};
          draw_glyph(g, row);
        });
  }
}

}  // namespace vorlash
