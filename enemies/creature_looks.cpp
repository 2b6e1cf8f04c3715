// Creatures by family, hazards and the friendly figures of a room.
#include "enemies/creature_looks.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/environment_object.hpp"
#include "engine/core/time.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Vec2;
using engine::WorldPainter;

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

Color darker(Color c, float k = 0.6f) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void eyes(WorldPainter& p, Vec2 at, float r, Color iris) {
  p.circle(at, r, Color::white());
  p.circle(at + Vec2{-r * 0.3f, 0}, r * 0.55f, iris);
}

float bob(float speed, float amount) { return amount * std::sin(static_cast<float>(engine::Time::time()) * speed); }

}  // namespace

CreatureFamily creature_family(const std::string& key) {
  struct Rule {
    const char* part;
    CreatureFamily family;
  };
  // Most specific names first ("spider_queen_undead" is a spider, "morguerso" a ghost).
  static const Rule rules[] = {
      {"shinigami", CreatureFamily::Reaper},   {"dragon", CreatureFamily::Dragon},
      {"basilisk", CreatureFamily::Snake},     {"snake", CreatureFamily::Snake},
      {"spider", CreatureFamily::Spider},      {"bat", CreatureFamily::Bat},
      {"wolf", CreatureFamily::Wolf},          {"skeleton", CreatureFamily::Skeleton},
      {"deathling", CreatureFamily::Skeleton}, {"bee", CreatureFamily::Bee},
      {"metalon", CreatureFamily::Beetle},     {"cactrollen", CreatureFamily::Cactus},
      {"bud", CreatureFamily::Plant},          {"morguerso", CreatureFamily::Ghost},
      {"flairy", CreatureFamily::Fairy},       {"priest", CreatureFamily::Robed},
      {"necromancer", CreatureFamily::Robed},  {"knight", CreatureFamily::Knight},
      {"robot", CreatureFamily::Robot},        {"abomination", CreatureFamily::Blob},
      {"chewer", CreatureFamily::Blob},
  };
  for (const Rule& r : rules)
    if (has(key, r.part)) return r.family;
  return CreatureFamily::Blob;
}

void CreatureLook::draw(WorldPainter& p) {
  const float r = radius_;
  // A tint other than white is a flash (hit blink, wind-up): the body takes on its colour.
  const bool flash = !(tint == Color::white());
  const Color body = flash ? mix(body_, tint, 0.6f) : body_, dark = darker(body), eye = Color::rgb(200, 30, 40);
  Vec2 c{0, feet_ ? r : 0.f};
  switch (family_) {
    case CreatureFamily::Bat: {
      c.y += bob(6, 0.1f * r);
      float flap = 0.35f * std::sin(static_cast<float>(engine::Time::time()) * 14);
      for (float side : {-1.f, 1.f})
        p.polygon({c + Vec2{side * 0.3f * r, 0.1f * r}, c + Vec2{side * 1.7f * r, (0.5f + flap) * r},
                   c + Vec2{side * 1.3f * r, -0.1f * r}, c + Vec2{side * 0.9f * r, -0.35f * r}},
                  dark);
      p.circle(c, 0.62f * r, body);
      p.polygon({c + Vec2{-0.45f * r, 0.4f * r}, c + Vec2{-0.2f * r, 0.45f * r}, c + Vec2{-0.38f * r, 0.85f * r}},
                body);
      p.polygon({c + Vec2{0.45f * r, 0.4f * r}, c + Vec2{0.2f * r, 0.45f * r}, c + Vec2{0.38f * r, 0.85f * r}}, body);
      eyes(p, c + Vec2{-0.22f * r, 0.12f * r}, 0.15f * r, eye);
      eyes(p, c + Vec2{0.15f * r, 0.12f * r}, 0.15f * r, eye);
      break;
    }
    case CreatureFamily::Spider: {
      for (int i = 0; i < 4; ++i)
        for (float side : {-1.f, 1.f}) {
          Vec2 knee = c + Vec2{side * (0.7f + 0.12f * i) * r, (0.35f - 0.05f * i) * r};
          p.line(c + Vec2{side * 0.2f * r, 0}, knee, 0.09f * r, dark);
          p.line(knee, knee + Vec2{side * 0.25f * r, -(0.75f - 0.1f * i) * r}, 0.08f * r, dark);
        }
      p.ellipse(c + Vec2{0.25f * r, 0.05f * r}, {0.6f * r, 0.5f * r}, body);
      p.circle(c + Vec2{-0.45f * r, -0.05f * r}, 0.35f * r, dark);
      p.circle(c + Vec2{-0.6f * r, 0}, 0.08f * r, eye);
      p.circle(c + Vec2{-0.45f * r, 0.05f * r}, 0.08f * r, eye);
      p.ellipse(c + Vec2{0.35f * r, 0.2f * r}, {0.2f * r, 0.12f * r}, mix(body, Color::white(), 0.3f));
      break;
    }
    case CreatureFamily::Snake: {
      for (int i = 0; i < 5; ++i) {
        float x = c.x + (0.9f - 0.38f * i) * r, y = c.y - 0.55f * r + 0.12f * r * std::sin(i * 1.4f);
        p.circle({x, y}, (0.22f + 0.03f * i) * r, i % 2 ? body : dark);
      }
      p.capsule(c + Vec2{-0.55f * r, -0.4f * r}, c + Vec2{-0.55f * r, 0.25f * r}, 0.2f * r, body);
      p.ellipse(c + Vec2{-0.7f * r, 0.35f * r}, {0.35f * r, 0.22f * r}, body);
      p.circle(c + Vec2{-0.8f * r, 0.42f * r}, 0.07f * r, Color::rgb(250, 220, 40));
      p.line(c + Vec2{-1.0f * r, 0.3f * r}, c + Vec2{-1.25f * r, 0.28f * r}, 0.04f * r, eye);
      break;
    }
    case CreatureFamily::Wolf: {
      for (float lx : {-0.5f, -0.25f, 0.35f, 0.6f}) p.rect(c + Vec2{lx * r, -0.65f * r}, {0.16f * r, 0.7f * r}, dark);
      p.ellipse(c + Vec2{0.1f * r, -0.1f * r}, {0.8f * r, 0.42f * r}, body);
      p.polygon({c + Vec2{0.8f * r, 0.05f * r}, c + Vec2{1.35f * r, 0.45f * r}, c + Vec2{0.85f * r, -0.2f * r}}, dark);
      p.circle(c + Vec2{-0.7f * r, 0.25f * r}, 0.36f * r, body);
      p.polygon({c + Vec2{-0.95f * r, 0.25f * r}, c + Vec2{-1.35f * r, 0.1f * r}, c + Vec2{-0.9f * r, 0.0f}}, body);
      p.polygon({c + Vec2{-0.75f * r, 0.5f * r}, c + Vec2{-0.55f * r, 0.55f * r}, c + Vec2{-0.6f * r, 0.9f * r}}, dark);
      p.circle(c + Vec2{-0.8f * r, 0.32f * r}, 0.07f * r, Color::rgb(255, 210, 60));
      break;
    }
    case CreatureFamily::Skeleton: {
      Color bone = mix(body, Color::rgb(236, 230, 210), 0.7f);
      p.line(c + Vec2{-0.2f * r, -1.0f * r}, c + Vec2{-0.1f * r, -0.3f * r}, 0.1f * r, bone);
      p.line(c + Vec2{0.2f * r, -1.0f * r}, c + Vec2{0.1f * r, -0.3f * r}, 0.1f * r, bone);
      p.rect(c + Vec2{0, 0.05f * r}, {0.12f * r, 0.75f * r}, bone);
      for (int i = 0; i < 3; ++i) p.rect(c + Vec2{0, (0.25f - 0.18f * i) * r}, {0.55f * r, 0.07f * r}, bone);
      p.line(c + Vec2{-0.3f * r, 0.3f * r}, c + Vec2{-0.7f * r, -0.1f * r}, 0.08f * r, bone);
      p.line(c + Vec2{0.3f * r, 0.3f * r}, c + Vec2{0.55f * r, -0.15f * r}, 0.08f * r, bone);
      p.circle(c + Vec2{0, 0.72f * r}, 0.32f * r, bone);
      p.circle(c + Vec2{-0.12f * r, 0.74f * r}, 0.09f * r, Color::rgb(30, 20, 30));
      p.circle(c + Vec2{0.1f * r, 0.74f * r}, 0.09f * r, Color::rgb(30, 20, 30));
      break;
    }
    case CreatureFamily::Dragon: {
      c.y += bob(3, 0.08f * r);
      float flap = 0.25f * std::sin(static_cast<float>(engine::Time::time()) * 6);
      p.polygon({c + Vec2{0.1f * r, 0.2f * r}, c + Vec2{0.6f * r, (1.2f + flap) * r}, c + Vec2{1.1f * r, 0.3f * r}},
                dark);
      p.ellipse(c, {0.75f * r, 0.42f * r}, body);
      p.polygon({c + Vec2{0.6f * r, 0}, c + Vec2{1.4f * r, -0.3f * r}, c + Vec2{0.6f * r, -0.25f * r}}, body);
      p.capsule(c + Vec2{-0.5f * r, 0.1f * r}, c + Vec2{-0.8f * r, 0.45f * r}, 0.16f * r, body);
      p.ellipse(c + Vec2{-0.95f * r, 0.5f * r}, {0.32f * r, 0.2f * r}, body);
      p.polygon({c + Vec2{-0.8f * r, 0.65f * r}, c + Vec2{-0.7f * r, 0.95f * r}, c + Vec2{-0.65f * r, 0.6f * r}}, dark);
      p.circle(c + Vec2{-1.0f * r, 0.55f * r}, 0.07f * r, eye);
      p.polygon({c + Vec2{0.4f * r, 0.25f * r}, c + Vec2{0.9f * r, (1.0f - flap) * r}, c + Vec2{1.2f * r, 0.2f * r}},
                mix(dark, body, 0.4f));
      break;
    }
    case CreatureFamily::Bee: {
      c.y += bob(9, 0.06f * r);
      p.ellipse(c + Vec2{0.1f * r, 0.55f * r}, {0.35f * r, 0.22f * r}, Color::rgb(230, 240, 255, 170));
      p.ellipse(c, {0.7f * r, 0.48f * r}, body);
      for (float x : {-0.1f, 0.25f}) p.rect(c + Vec2{x * r, 0}, {0.14f * r, 0.85f * r}, Color::rgb(40, 30, 20));
      p.polygon({c + Vec2{0.65f * r, 0}, c + Vec2{0.95f * r, -0.05f * r}, c + Vec2{0.65f * r, -0.15f * r}},
                Color::rgb(40, 30, 20));
      eyes(p, c + Vec2{-0.45f * r, 0.12f * r}, 0.13f * r, Color::rgb(30, 30, 30));
      break;
    }
    case CreatureFamily::Beetle: {
      for (float lx : {-0.45f, 0.f, 0.45f})
        p.line(c + Vec2{lx * r, -0.3f * r}, c + Vec2{(lx - 0.15f) * r, -0.75f * r}, 0.08f * r, dark);
      p.ellipse(c + Vec2{0.1f * r, 0}, {0.8f * r, 0.5f * r}, body);
      p.line(c + Vec2{0.1f * r, 0.5f * r}, c + Vec2{0.1f * r, -0.2f * r}, 0.04f * r, dark);
      p.circle(c + Vec2{-0.7f * r, -0.05f * r}, 0.28f * r, dark);
      p.line(c + Vec2{-0.8f * r, 0.1f * r}, c + Vec2{-1.2f * r, 0.55f * r}, 0.07f * r, dark);
      p.ellipse(c + Vec2{0.25f * r, 0.25f * r}, {0.3f * r, 0.12f * r}, mix(body, Color::white(), 0.4f));
      break;
    }
    case CreatureFamily::Plant:
    case CreatureFamily::Cactus: {
      bool cactus = family_ == CreatureFamily::Cactus;
      p.rect(c + Vec2{0, -0.5f * r}, {0.3f * r, 0.9f * r}, Color::rgb(60, 120, 50));
      if (cactus) {
        p.capsule(c + Vec2{0, -0.6f * r}, c + Vec2{0, 0.5f * r}, 0.45f * r, body);
        p.capsule(c + Vec2{0.5f * r, -0.1f * r}, c + Vec2{0.5f * r, 0.35f * r}, 0.16f * r, body);
        p.capsule(c + Vec2{-0.5f * r, -0.2f * r}, c + Vec2{-0.5f * r, 0.2f * r}, 0.16f * r, body);
      } else {
        p.ellipse(c + Vec2{0.35f * r, -0.6f * r}, {0.35f * r, 0.12f * r}, Color::rgb(70, 150, 60));
        for (int i = 0; i < 6; ++i) {
          float a = i * 1.047f + static_cast<float>(engine::Time::time());
          p.circle(c + Vec2{0.45f * r * std::cos(a), 0.2f * r + 0.45f * r * std::sin(a)}, 0.28f * r, body);
        }
        p.circle(c + Vec2{0, 0.2f * r}, 0.32f * r, Color::rgb(250, 220, 90));
      }
      eyes(p, c + Vec2{-0.15f * r, 0.25f * r}, 0.1f * r, Color::rgb(30, 30, 30));
      eyes(p, c + Vec2{0.12f * r, 0.25f * r}, 0.1f * r, Color::rgb(30, 30, 30));
      break;
    }
    case CreatureFamily::Ghost:
    case CreatureFamily::Fairy: {
      c.y += bob(4, 0.12f * r);
      if (family_ == CreatureFamily::Fairy) {
        for (float side : {-1.f, 1.f})
          p.ellipse(c + Vec2{side * 0.5f * r, 0.35f * r}, {0.4f * r, 0.25f * r}, Color::rgb(230, 250, 255, 150));
        p.circle(c, 0.9f * r, body.with_alpha(0.2f));
        p.circle(c, 0.45f * r, body);
        eyes(p, c + Vec2{-0.12f * r, 0.08f * r}, 0.1f * r, Color::rgb(30, 30, 60));
      } else {
        p.circle(c + Vec2{0, 0.2f * r}, 0.6f * r, body.with_alpha(0.85f));
        p.rect(c + Vec2{0, -0.25f * r}, {1.2f * r, 0.9f * r}, body.with_alpha(0.85f));
        for (int i = 0; i < 3; ++i)
          p.polygon({c + Vec2{(-0.6f + 0.4f * i) * r, -0.7f * r}, c + Vec2{(-0.2f + 0.4f * i) * r, -0.7f * r},
                     c + Vec2{(-0.4f + 0.4f * i) * r, -1.0f * r}},
                    body.with_alpha(0.85f));
        p.circle(c + Vec2{-0.22f * r, 0.25f * r}, 0.12f * r, Color::rgb(20, 20, 40));
        p.circle(c + Vec2{0.12f * r, 0.25f * r}, 0.12f * r, Color::rgb(20, 20, 40));
        p.ellipse(c + Vec2{-0.05f * r, -0.1f * r}, {0.12f * r, 0.16f * r}, Color::rgb(20, 20, 40));
      }
      break;
    }
    case CreatureFamily::Robed:
    case CreatureFamily::Reaper: {
      if (family_ == CreatureFamily::Reaper) c.y += bob(3, 0.1f * r);
      p.polygon({c + Vec2{-0.55f * r, -r}, c + Vec2{0.55f * r, -r}, c + Vec2{0.25f * r, 0.45f * r},
                 c + Vec2{-0.25f * r, 0.45f * r}},
                body);
      p.circle(c + Vec2{0, 0.55f * r}, 0.33f * r, dark);
      p.circle(c + Vec2{-0.12f * r, 0.55f * r}, 0.07f * r, Color::rgb(255, 230, 120));
      p.circle(c + Vec2{0.08f * r, 0.55f * r}, 0.07f * r, Color::rgb(255, 230, 120));
      p.line(c + Vec2{-0.7f * r, -r}, c + Vec2{-0.7f * r, 0.9f * r}, 0.07f * r, Color::rgb(120, 90, 60));
      if (family_ == CreatureFamily::Reaper)
        p.polygon({c + Vec2{-0.7f * r, 0.9f * r}, c + Vec2{0.2f * r, 1.0f * r}, c + Vec2{-0.7f * r, 0.7f * r}},
                  Color::rgb(210, 214, 224));
      else
        p.circle(c + Vec2{-0.7f * r, 0.95f * r}, 0.14f * r, Color::rgb(140, 220, 255));
      break;
    }
    case CreatureFamily::Knight:
    case CreatureFamily::Robot: {
      bool robot = family_ == CreatureFamily::Robot;
      p.rect(c + Vec2{-0.2f * r, -0.75f * r}, {0.22f * r, 0.5f * r}, dark);
      p.rect(c + Vec2{0.2f * r, -0.75f * r}, {0.22f * r, 0.5f * r}, dark);
      p.rect(c + Vec2{0, -0.1f * r}, {0.8f * r, 0.85f * r}, body, 0.1f * r);
      p.rect(c + Vec2{0, 0.55f * r}, {0.55f * r, 0.45f * r}, robot ? dark : body, 0.12f * r);
      if (robot) {
        p.rect(c + Vec2{0, 0.55f * r}, {0.4f * r, 0.1f * r}, eye);
        p.line(c + Vec2{0, 0.78f * r}, c + Vec2{0, 1.05f * r}, 0.05f * r, dark);
        p.circle(c + Vec2{0, 1.08f * r}, 0.07f * r, eye);
      } else {
        p.rect(c + Vec2{-0.05f * r, 0.58f * r}, {0.4f * r, 0.06f * r}, Color::rgb(20, 20, 30));
        p.line(c + Vec2{-0.55f * r, -0.3f * r}, c + Vec2{-0.55f * r, 0.8f * r}, 0.08f * r, Color::rgb(220, 220, 230));
        p.rect(c + Vec2{0.45f * r, -0.1f * r}, {0.2f * r, 0.6f * r}, darker(body, 0.8f), 0.05f * r);
      }
      break;
    }
    case CreatureFamily::Blob: {
      float squash = 1.f + bob(3, 0.06f);
      p.ellipse(c + Vec2{0, -0.15f * r}, {0.85f * r * squash, 0.7f * r / squash}, body);
      p.ellipse(c + Vec2{0.3f * r, 0.1f * r}, {0.3f * r, 0.2f * r}, mix(body, Color::white(), 0.25f));
      eyes(p, c + Vec2{-0.3f * r, 0.05f * r}, 0.15f * r, eye);
      eyes(p, c + Vec2{0.05f * r, 0.15f * r}, 0.12f * r, eye);
      p.rect(c + Vec2{-0.15f * r, -0.35f * r}, {0.5f * r, 0.1f * r}, darker(body, 0.4f), 0.05f * r);
      break;
    }
  }
}

void HazardLook::draw(WorldPainter& p) {
  const Color steel = Color::rgb(200, 204, 214), steel_dark = Color::rgb(110, 114, 126);
  switch (kind_) {
    case Kind::Spikes: {
      // Spikes slide out of a slot that stays put; a trap about to spring glows and its tips
      // show, so a player reads down, peeking and up at a glance.
      const auto* env = object().get_component<Environment_Object>();
      bool moves = env && env->movement;
      float rise = moves ? env->rise() : 0;
      engine::Vec2 base = transform().position().xy() - (moves ? env->up_axis * rise : engine::Vec2{});
      p.set_frame(base, rotation_, {1, 1});
      bool warning = moves && env->state == Spike_State::ANT;
      bool up = !moves || env->state == Spike_State::UP;
      if (warning) {
        float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::time()) * 18);
        p.ellipse({0, 0.12f}, {0.75f, 0.3f}, Color::rgb(255, 90, 30, static_cast<uint8_t>(90 + 120 * pulse)));
      }
      float tip = std::max(0.12f, 0.65f + rise);
      Color face = up ? steel : warning ? Color::rgb(235, 150, 120) : Color::rgb(120, 120, 128);
      Color shade = up ? steel_dark : Color::rgb(80, 80, 88);
      for (int i = 0; i < 3; ++i) {
        float x = -0.33f + 0.33f * i;
        p.polygon({Vec2{x - 0.15f, 0.1f}, Vec2{x + 0.15f, 0.1f}, Vec2{x, tip}}, face);
        p.polygon({Vec2{x, 0.1f}, Vec2{x + 0.15f, 0.1f}, Vec2{x, tip}}, shade);
        if (up && moves)
          p.polygon({Vec2{x - 0.05f, tip - 0.12f}, Vec2{x + 0.05f, tip - 0.12f}, Vec2{x, tip}},
                    Color::rgb(200, 30, 30));
      }
      p.rect({0, 0.06f}, {1.05f, 0.14f}, moves ? Color::rgb(60, 50, 50) : steel_dark);
      if (moves)
        for (int i = 0; i < 4; ++i) p.rect({-0.39f + 0.26f * i, 0.06f}, {0.12f, 0.14f}, Color::rgb(230, 190, 40));
      break;
    }
    case Kind::Hole: {
      p.ellipse({0, 0}, {1.0f, 0.35f}, Color::rgb(10, 8, 16));
      p.ellipse({0, -0.05f}, {0.8f, 0.22f}, Color::rgb(60, 10, 80, 200));
      for (int i = 0; i < 3; ++i) {
        float t = static_cast<float>(std::fmod(engine::Time::time() * 0.8 + i * 0.33, 1.0));
        p.circle({-0.5f + 0.5f * i, -0.1f + t * 0.8f}, 0.06f * (1 - t), Color::rgb(190, 120, 255));
      }
      break;
    }
    case Kind::Web: {
      Color silk = Color::rgb(235, 235, 240, 220);
      p.circle({0, 0}, 0.85f, Color::rgb(235, 235, 240, 45));
      for (int i = 0; i < 8; ++i) {
        float a = i * 0.785f;
        p.line({0, 0}, {0.9f * std::cos(a), 0.9f * std::sin(a)}, 0.03f, silk);
      }
      for (float r : {0.3f, 0.55f, 0.8f}) p.circle_outline({0, 0}, r, silk, 0.03f);
      break;
    }
    case Kind::Gargoyle: {
      float face = mirrored_ ? 1.f : -1.f;
      Color stone = Color::rgb(120, 112, 110), dark = Color::rgb(70, 64, 64);
      p.rect({0, 0}, {0.9f, 0.9f}, stone, 0.15f);
      p.polygon({Vec2{face * 0.45f, 0.2f}, Vec2{face * 0.8f, 0.05f}, Vec2{face * 0.45f, -0.25f}}, stone);
      p.polygon({Vec2{-0.35f, 0.45f}, Vec2{-0.15f, 0.45f}, Vec2{-0.3f, 0.75f}}, dark);
      p.polygon({Vec2{0.35f, 0.45f}, Vec2{0.15f, 0.45f}, Vec2{0.3f, 0.75f}}, dark);
      p.circle({face * 0.2f, 0.15f}, 0.09f, Color::rgb(255, 120, 40));
      // The flame covers the reach that burns, so the player sees how close is too close.
      float flick = 0.85f + 0.15f * std::sin(static_cast<float>(engine::Time::time()) * 12);
      p.polygon({Vec2{face * 0.75f, 0.0f}, Vec2{face * 1.4f, 0.3f * flick}, Vec2{face * 2.35f, 0.16f * flick},
                 Vec2{face * 2.35f, -0.16f * flick}, Vec2{face * 1.4f, -0.3f * flick}},
                Color::rgb(255, 120, 30, 220));
      p.polygon({Vec2{face * 0.75f, 0.0f}, Vec2{face * 1.3f, 0.15f * flick}, Vec2{face * 2.0f * flick, 0.05f},
                 Vec2{face * 2.0f * flick, -0.05f}, Vec2{face * 1.3f, -0.15f * flick}},
                Color::rgb(255, 230, 120));
      break;
    }
    case Kind::Angel:
    case Kind::GhostAngel: {
      bool ghost = kind_ == Kind::GhostAngel;
      Color robe = ghost ? Color::rgb(190, 220, 255, 150) : Color::rgb(250, 250, 255);
      Color wing = ghost ? Color::rgb(200, 230, 255, 110) : Color::rgb(255, 248, 220);
      float y = 0.75f + bob(2, 0.1f);
      p.circle({0, y + 0.1f}, 1.1f, Color::rgb(255, 240, 170, 50));
      for (float side : {-1.f, 1.f})
        p.polygon({Vec2{side * 0.15f, y + 0.3f}, Vec2{side * 1.0f, y + 0.9f}, Vec2{side * 0.95f, y + 0.1f},
                   Vec2{side * 0.4f, y - 0.3f}},
                  wing);
      p.polygon({Vec2{-0.35f, y - 0.7f}, Vec2{0.35f, y - 0.7f}, Vec2{0.15f, y + 0.3f}, Vec2{-0.15f, y + 0.3f}}, robe);
      p.circle({0, y + 0.5f}, 0.22f, ghost ? robe : Color::rgb(250, 214, 180));
      p.ellipse({0, y + 0.85f}, {0.22f, 0.06f}, Color::rgb(255, 220, 80));
      break;
    }
    case Kind::Merchant: {
      Color cloak = Color::rgb(120, 60, 140), pack = Color::rgb(150, 100, 60);
      p.rect({0.45f, 0.85f}, {0.55f, 0.8f}, pack, 0.1f);
      p.polygon({Vec2{-0.4f, 0}, Vec2{0.4f, 0}, Vec2{0.2f, 1.1f}, Vec2{-0.2f, 1.1f}}, cloak);
      p.circle({0, 1.3f}, 0.25f, Color::rgb(240, 200, 160));
      p.polygon({Vec2{-0.4f, 1.35f}, Vec2{0.4f, 1.35f}, Vec2{0, 1.9f}}, Color::rgb(90, 40, 110));
      p.circle({-0.08f, 1.3f}, 0.04f, Color::black());
      p.circle({-0.45f, 0.6f}, 0.16f, Color::rgb(255, 210, 60));
      p.text("?", {0, 2.2f}, 0.5f, Color::rgb(255, 230, 120), true);
      break;
    }
    case Kind::Dummy: {
      Color straw = Color::rgb(220, 190, 110);
      p.line({0, 0}, {0, 1.3f}, 0.1f, Color::rgb(120, 80, 50));
      p.rect({0, 0.85f}, {0.55f, 0.7f}, straw, 0.1f);
      p.circle({0, 1.4f}, 0.25f, straw);
      p.circle_outline({0, 0.85f}, 0.18f, Color::rgb(200, 40, 40), 0.05f);
      break;
    }
  }
}

}  // namespace vorlash
