#include "player/hero_look.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/sprite_library.hpp"
#include "player/player.hpp"
#include "player/unit_animator.hpp"

namespace vorlash {

using engine::Color;
using engine::Vec2;

namespace {
Color tinted(Color c, Color t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }
}  // namespace

void HeroLook::update() {
  float x = transform().position().x;
  float moved = std::fabs(x - last_x_);
  last_x_ = x;
  bool run = animator && animator->get_bool("run");
  if (run)
    stride_phase_ += moved * 4.2f;
  else
    stride_phase_ *= 0.8f;  // settle the legs when stopping
  if (animator && animator->consume_trigger("jump")) rising_ = true;
  if (Player* hero = Player::current(); hero && hero->dp.y <= 0) rising_ = false;
}

void HeroLook::draw(engine::WorldPainter& g) {
  Player* hero = Player::current();
  if (hero && hero->health <= 0) return;
  HeroPose pose{
      .grounded = !animator || animator->get_bool("grounded"), .rising = rising_, .stride_phase = stride_phase_};
  if (hero && hero->is_aiming()) pose.aim_deg = animator ? animator->get_float("aim") : 0.f;
  Color shade = tint;
  float flash = hero ? hero->hurt_flash() : 0.f;
  // After the flash, blinks eight times a second through the recovery.
  if (hero && flash <= 0 && hero->recovering() && std::fmod(engine::Time::time() * 8, 1.0) < 0.5) shade.a *= 0.3f;
  auto paint = [&](Color base) { return mix(tinted(base, shade), Color::white().with_alpha(shade.a), flash); };
  draw_hero(g, pose, {paint(body), paint(skin), paint(dark)});
}

void draw_hero(engine::WorldPainter& g, const HeroPose& pose, const HeroColours& colours) {
  const bool grounded = pose.grounded;
  float swing = std::sin(pose.stride_phase);
  const Color c = colours.body, s = colours.skin, d = colours.dark;
  // Legs: swinging when running, tucked when rising, spread when falling.
  Vec2 hip{0, 0.5f};
  Vec2 foot_a, foot_b;
  if (!grounded && pose.rising) {
    foot_a = {0.18f, 0.18f};
    foot_b = {-0.1f, 0.12f};
  } else if (!grounded) {
    foot_a = {0.2f, 0.04f};
    foot_b = {-0.2f, 0.08f};
  } else {
    foot_a = {0.22f * swing, 0.04f + 0.06f * std::max(0.f, -swing)};
    foot_b = {-0.22f * swing, 0.04f + 0.06f * std::max(0.f, swing)};
  }
  g.capsule(hip, foot_b, 0.07f, d);
  g.capsule({0, 0.55f}, {0, 0.9f}, 0.17f, c);  // torso
  g.capsule(hip, foot_a, 0.07f, d);
  // Arms: opposite to the legs when running, raised when airborne.
  Vec2 shoulder{0, 0.85f};
  Vec2 hand_a = grounded ? Vec2{-0.2f * swing, 0.6f} : Vec2{0.25f, 1.02f};
  Vec2 hand_b = grounded ? Vec2{0.2f * swing, 0.6f} : Vec2{-0.2f, 1.0f};
  g.capsule(shoulder, hand_b, 0.05f, s);
  g.circle({0.02f, 1.07f}, 0.14f, s, engine::Roundness::Fine);  // head
  g.circle({0.09f, 1.09f}, 0.025f, d);                          // eye, on the facing side
  g.rect({-0.02f, 1.18f}, {0.3f, 0.07f}, c);                    // headband
  // The front arm holds the gun; while aiming it points along the aim angle.
  if (pose.aim_deg) {
    float a = *pose.aim_deg * engine::kDegToRad;
    Vec2 dir{std::cos(a), std::sin(a)};
    hand_a = shoulder + dir * 0.32f;
    g.capsule(shoulder, hand_a, 0.05f, s);
    g.capsule(hand_a - dir * 0.02f, hand_a + dir * 0.22f, 0.055f, Color::rgb(50, 50, 60));
    g.circle(hand_a, 0.06f, s);
    return;
  }
  g.capsule(shoulder, hand_a, 0.05f, s);
}

void HeroHealthBarLook::late_update() {
  Player* hero = Player::current();
  if (!hero) return;
  float m = hero->max_health();
  fraction = m > 0 ? std::clamp(hero->health / m, 0.f, 1.f) : 0.f;
  // Far in front of every room piece (blocks, figures and shots all sit within a unit of z 0), so
  // nothing of the world ever covers it; the camera looks from z -10.
  constexpr float kAboveWorld = -5;
  engine::Vec3 hero_at = hero->transform().position();
  transform().set_position({hero_at.x, hero_at.y + 1.55f, kAboveWorld});
}

void HeroHealthBarLook::draw(engine::WorldPainter& g) {
  if (fraction <= 0) return;  // fallen
  const float w = 0.9f, h = 0.1f;
  g.rect({0, 0}, {w + 0.04f, h + 0.04f}, Color::rgb(20, 20, 24));
  g.rect({-w * 0.5f * (1 - fraction), 0}, {w * fraction, h}, Color::rgb(80, 200, 90));
}

}  // namespace vorlash

namespace vorlash {
namespace {

struct Icon {
  Color colour;
  char glyph;
};
// One badge per condition, in enum order.
constexpr Icon kIcons[CONDITIONS_COUNT] = {
    {Color::rgb(150, 110, 90), 'W'},  {Color::rgb(90, 140, 230), 'S'},  {Color::rgb(215, 240, 255), 'I'},
    {Color::rgb(200, 30, 40), 'B'},   {Color::rgb(120, 200, 50), 'T'},  {Color::rgb(250, 120, 30), 'F'},
    {Color::rgb(150, 220, 250), 'C'}, {Color::rgb(90, 170, 60), 'P'},   {Color::rgb(250, 240, 90), 'Z'},
    {Color::rgb(255, 250, 200), 'H'}, {Color::rgb(110, 60, 160), 'D'},  {Color::rgb(240, 200, 40), '*'},
    {Color::rgb(120, 160, 255), 'G'}, {Color::rgb(170, 230, 255), 'F'}, {Color::rgb(110, 80, 40), 'R'},
};

}  // namespace

void HeroConditionIconsLook::late_update() {
  Player* hero = Player::current();
  shown = 0;
  if (!hero) return;
  for (int32_t c = 0; c < CONDITIONS_COUNT; ++c) {
    stacks[static_cast<size_t>(c)] = hero->conditions[static_cast<size_t>(c)];
    if (c != FROZEN && hero->condition_active(c)) shown |= 1u << c;
  }
  // The recovery after a hit shows as the figure's blinking.
  if (hero->recovering()) shown &= ~(1u << INVINCIBLE);
  transform().set_position(hero->transform().position() + engine::Vec3{0, 1.95f, -0.01f});
}

void HeroConditionIconsLook::draw(engine::WorldPainter& g) {
  int count = std::popcount(shown);
  if (count == 0) return;
  engine::SpriteLibrary& sprites = engine::SpriteLibrary::shared();
  float x = -0.5f * (static_cast<float>(count) * (kSize + kGap) - kGap) + 0.5f * kSize;
  for (int32_t c = 0; c < CONDITIONS_COUNT; ++c) {
    if (!(shown & (1u << c))) continue;
    std::string_view sprite = condition_icon(c);
    if (sprites.contains(sprite)) {
      engine::Vec2 centre = g.to_screen({x, 0});
      float half = g.to_pixels(kSize * 0.5f);
      sprites.draw(sprite, g.renderer(), {centre - engine::Vec2{half, half}, centre + engine::Vec2{half, half}});
    } else {
      // Without the pictures (a test, a tool) a lettered badge stands in.
      const Icon& icon = kIcons[c];
      g.circle({x, 0}, kSize * 0.5f + 0.02f, Color::rgb(20, 20, 24));
      g.circle({x, 0}, kSize * 0.5f, icon.colour);
      char text[2] = {icon.glyph, 0};
      g.text(text, {x, 0}, kSize * 0.7f, Color::rgb(20, 20, 24), true);
    }
    // Stacks beyond one, as a small count at the icon's lower right.
    if (int32_t n = stacks[static_cast<size_t>(c)]; n > 1 && n < 10) {
      char digit[2] = {static_cast<char>('0' + n), 0};
      engine::Vec2 at{x + kSize * 0.36f, -kSize * 0.36f};
      g.circle(at, kSize * 0.2f, Color::rgb(20, 20, 24));
      g.text(digit, at, kSize * 0.32f, Color::white(), true);
    }
    x += kSize + kGap;
  }
}

}  // namespace vorlash
