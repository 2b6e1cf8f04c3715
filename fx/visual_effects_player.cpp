/*
 * Draws named effects from a fixed table of recipes and reuses their objects. SpawnAtPosition
 * finds the recipe, takes an EffectLook from the free list or makes one, and resets it. The look
 * then draws itself from its age until update() hands it to release(), which hides it and puts it
 * back on the list. The in_pool flag ties these steps together: while it is set, the look neither
 * updates nor draws, and it cannot be released again.
 */
#include "fx/visual_effects_player.hpp"

#include <array>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "fx/visual_effects.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Vec2;

// The array's length is part of its type, so adding a row means raising the count as well. Sizes
// are multiplied by the radius given at spawn.
constexpr std::array<EffectRecipe, 20> kEffects{{
    {"muzzle_flash", EffectKind::Flash, 0.08f, 0.45f, Color::rgb(255, 235, 150), Color::rgb(255, 150, 40)},
    {"hit_spark", EffectKind::Sparkle, 0.2f, 0.8f, Color::rgb(255, 250, 200), Color::rgb(255, 170, 60)},
    {"crit_spark", EffectKind::Sparkle, 0.3f, 1.2f, Color::rgb(255, 255, 255), Color::rgb(255, 70, 50)},
    {"grenade_explosion", EffectKind::Burst, 0.45f, 2.5f, Color::rgb(255, 210, 90), Color::rgb(220, 70, 30)},
    {"rocket_jump", EffectKind::Burst, 0.4f, 2.5f, Color::rgb(255, 200, 80), Color::rgb(200, 80, 40)},
    // Deaths are shown in the colours of who died; these are for a caller that gives none.
    {"enemy_death", EffectKind::Shatter, 0.55f, 1.4f, Color::rgb(235, 230, 225), Color::rgb(150, 140, 150)},
    {"hero_death", EffectKind::Shatter, 0.6f, 2.2f, Color::rgb(60, 120, 220), Color::rgb(250, 214, 170)},
    {"fire_5", EffectKind::Glow, 2.0f, 0.9f, Color::rgb(255, 120, 30), Color::rgb(255, 220, 90)},
    {"ice", EffectKind::Ring, 0.5f, 1.2f, Color::rgb(170, 230, 255), Color::rgb(255, 255, 255)},
    {"ice_cube", EffectKind::Cube, 2.0f, 1.0f, Color::rgb(160, 220, 255, 150), Color::rgb(235, 250, 255)},
    {"poison", EffectKind::Glow, 1.0f, 0.7f, Color::rgb(120, 220, 70), Color::rgb(60, 140, 40)},
    {"dark", EffectKind::Glow, 1.0f, 0.8f, Color::rgb(110, 60, 160), Color::rgb(40, 20, 60)},
    {"holy", EffectKind::Ring, 0.7f, 1.1f, Color::rgb(255, 240, 150), Color::rgb(255, 255, 230)},
    {"priest_heal", EffectKind::Ring, 0.7f, 1.1f, Color::rgb(130, 240, 130), Color::rgb(230, 255, 230)},
    {"bolt", EffectKind::Bolt, 0.3f, 3.0f, Color::rgb(150, 220, 255), Color::rgb(255, 255, 255)},
    {"coin_sparkle", EffectKind::Sparkle, 0.35f, 0.6f, Color::rgb(255, 230, 90), Color::rgb(255, 255, 220)},
    {"jump", EffectKind::Puff, 0.3f, 0.6f, Color::rgb(220, 210, 190), Color::rgb(170, 160, 140)},
    {"landing", EffectKind::Puff, 0.3f, 0.8f, Color::rgb(220, 210, 190), Color::rgb(170, 160, 140)},
    {"summon_portal", EffectKind::Ring, 1.0f, 1.5f, Color::rgb(160, 80, 220), Color::rgb(40, 10, 60)},
    // Across the whole room: it reaches every enemy in it.
    {"frost_nova", EffectKind::Nova, 0.8f, 18.0f, Color::rgb(170, 230, 255), Color::rgb(255, 255, 255)},
}};

float now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

const EffectRecipe* find_effect(std::string_view name) {
  // An alias: no row bears this name, so it has to be swapped before the search.
  if (name == "undead_ressurrection") name = "summon_portal";
  for (const EffectRecipe& r : kEffects)
    if (r.name == name) return &r;
  return nullptr;
}

float EffectLook::age() const { return now() - start_time; }

// Holds for the current showing only, because the next spawn of this object puts the recipe's
// colours back.
void EffectLook::colour(engine::Color main, engine::Color accent) {
  main_ = main;
  accent_ = accent;
}

void EffectLook::update() {
  if (in_pool || !recipe) return;
  if (age() > duration()) {
    // Without a player there is no pool to return to, so the object is only switched off.
    if (VisualEffects::vfx_player)
      VisualEffects::vfx_player->release(this);
    else
      object().set_active(false);
  }
}

void EffectLook::draw(engine::WorldPainter& p) {
  if (in_pool || !recipe) return;
  const EffectRecipe& r = *recipe;
  // The floor on the duration avoids a division by zero, and the cap holds k at 1 once the age
  // passes it. An effect of 0.5 s at age 0.1 has k = 0.2 and fade = 0.8.
  const float k = std::fmin(age() / std::fmax(duration(), 1e-3f), 1.f);  // 0..1 over the life
  const float size = r.size * radius;
  const float fade = 1 - k;
  // Scales the colour's own alpha rather than replacing it, so a translucent recipe colour stays
  // translucent.
  auto a = [&](Color c, float f) { return c.with_alpha(c.a * f); };
  // Blasts and rings grow large, where long sides would show; puffs, sparks and glows stay small.
  const auto soft = engine::Roundness::Soft;
  switch (r.kind) {
    case EffectKind::Burst: {
      p.circle({0, 0}, size * (0.3f + 0.7f * k), a(accent_, fade * 0.6f));
      p.circle({0, 0}, size * (0.2f + 0.5f * k), a(main_, fade));
      p.circle_outline({0, 0}, size * (0.4f + 0.6f * k), a(Color::white(), fade * 0.8f), size * 0.06f);
      break;
    }
    case EffectKind::Ring:
      p.circle_outline({0, 0}, size * (0.3f + 0.7f * k), a(main_, fade), size * 0.1f);
      p.circle({0, 0}, size * 0.3f * fade, a(accent_, fade * 0.5f), soft);
      break;
    case EffectKind::Puff:
      for (int i = 0; i < 5; ++i) {
        // The step is a fifth of a full turn, and seed turns the whole fan so that puffs differ.
        // Each one drifts out, flattened vertically, and rises a little.
        float ang = seed + static_cast<float>(i) * 1.2566f;
        Vec2 at{std::cos(ang) * size * 0.6f * k, std::sin(ang) * size * 0.35f * k + size * 0.2f * k};
        p.circle(at, size * (0.25f + 0.15f * k), a(i % 2 ? main_ : accent_, fade * 0.8f), soft);
      }
      break;
    case EffectKind::Sparkle:
      for (int i = 0; i < 6; ++i) {
        float ang = seed + static_cast<float>(i) * 1.0472f;
        Vec2 dir{std::cos(ang), std::sin(ang)};
        // Both ends move outward, the outer one faster: the streak spans 0 to 0.3 of the size at
        // the start and 0.2 to 1.0 at the end.
        p.line(dir * (size * 0.2f * k), dir * (size * (0.3f + 0.7f * k)), size * 0.14f,
               a(i % 2 ? main_ : accent_, fade));
      }
      p.circle({0, 0}, size * 0.3f * fade, a(accent_, fade * 0.6f), soft);
      p.circle({0, 0}, size * 0.18f * fade, a(Color::white(), fade), soft);
      break;
    case EffectKind::Flash:
      // A tongue pointing along local +x. The flash keeps its size and only fades.
      p.polygon({{0, size * 0.35f}, {size * 1.1f, 0}, {0, -size * 0.35f}}, a(accent_, fade * 0.8f));
      p.circle({0, 0}, size * 0.4f, a(main_, fade), soft);
      break;
    case EffectKind::Glow: {
      // Swings between 0.7 and 1.0 by the clock instead of by k, so the pulse does not slow down
      // in a longer effect; seed shifts its phase.
      float flicker = 0.85f + 0.15f * std::sin(now() * 30 + seed);
      // The added 0.1 keeps the glow faintly visible until it is released.
      p.circle({0, size * 0.4f}, size * 0.6f * flicker, a(main_, 0.45f * fade + 0.1f), soft);
      p.circle({0, size * 0.5f}, size * 0.3f * flicker, a(accent_, 0.6f * fade + 0.1f), soft);
      break;
    }
    case EffectKind::Cube:
      // Uses neither k nor fade, so the cube looks the same for as long as it is held.
      p.rect({0, size * 0.6f}, {size * 1.2f, size * 1.3f}, a(main_, 1), size * 0.1f);
      p.rect_outline({0, size * 0.6f}, {size * 1.2f, size * 1.3f}, accent_, size * 0.06f, size * 0.1f);
      break;
    case EffectKind::Shatter: {
      // A white flash, a ring of the main colour thrown out, and chips of both colours flying
      // apart and falling.
      if (k < 0.35f) p.circle({0, 0}, size * (0.35f + 0.5f * k), a(Color::white(), 1 - k / 0.35f), soft);
      // The added 0.02 keeps the outline from thinning to nothing as fade reaches 0.
      p.circle_outline({0, 0}, size * (0.3f + 0.8f * k), a(main_, fade * 0.9f), size * 0.09f * fade + 0.02f);
      for (int i = 0; i < 8; ++i) {
        float ang = seed + static_cast<float>(i) * 0.7854f;
        // Every third chip flies farther than the rest, which breaks up the even circle.
        float reach = size * (0.25f + 0.9f * k) * (i % 3 == 0 ? 1.15f : 0.85f);
        // The fall grows with k squared, as under gravity: 0.15 of the size at half life and 0.6
        // at the end.
        Vec2 at{std::cos(ang) * reach, std::sin(ang) * reach - size * 0.6f * k * k};
        float chip = size * (0.16f - 0.08f * k) * (i % 2 ? 1.f : 0.75f);
        p.rect(at, {chip, chip}, a(i % 2 ? main_ : accent_, fade));
      }
      break;
    }
    case EffectKind::Nova: {
      // A ring of ice racing out from the hero, shards on its edge, a pale frost left inside.
      const float eased = 1 - (1 - k) * (1 - k);
      // Eased to start fast and slow down: at k = 0.5, eased is 0.75 and the ring already stands
      // at 0.7625 of its size.
      const float ring = size * (0.05f + 0.95f * eased);
      p.circle({0, 0}, ring, a(main_, 0.16f * fade), soft);
      p.circle_outline({0, 0}, ring, a(main_, 0.9f * fade), 0.35f + 0.5f * fade);
      p.circle_outline({0, 0}, ring * 0.92f, a(accent_, 0.6f * fade), 0.15f);
      for (int i = 0; i < 16; ++i) {
        const float ang = seed + static_cast<float>(i) * 0.3927f;
        const Vec2 d{std::cos(ang), std::sin(ang)}, side{-d.y, d.x};
        const Vec2 at = d * ring;
        // A kite with its long tip outward, 0.9 ahead of the ring and 0.5 behind. These lengths
        // are not scaled by size, so shards stay the same as the ring grows.
        p.polygon({at + d * 0.9f, at + side * 0.35f, at - d * 0.5f, at - side * 0.35f}, a(accent_, fade));
      }
      break;
    }
    case EffectKind::Bolt: {
      Vec2 prev{0, 0};
      for (int i = 1; i <= 5; ++i) {
        float t = static_cast<float>(i) / 5;
        // Five joined pieces run in the direction of seed to half the size, with a sine bending
        // them vertically. Only seed and t enter, so the shape stands still while it fades.
        Vec2 next{size * 0.5f * t * std::cos(seed),
                  size * 0.5f * t * std::sin(seed) + 0.25f * std::sin(seed * 7 + t * 9)};
        p.line(prev, next, 0.08f, a(i % 2 ? main_ : accent_, fade));
        prev = next;
      }
      break;
    }
  }
}

void VisualEffectsPlayer::awake() {
  VisualEffects::vfx_player = this;
  free_.reserve(kPoolReserve);
}

void VisualEffectsPlayer::on_destroy() {
  if (VisualEffects::vfx_player == this) VisualEffects::vfx_player = nullptr;
}

void VisualEffectsPlayer::Spawn(std::string_view name) { SpawnAtPosition(name, {}, nullptr, 1); }

engine::Object* VisualEffectsPlayer::SpawnAtPosition(std::string_view name, engine::Vec3 pos, engine::Transform* parent,
                                                     float radius) {
  // Looked up before the pool is touched, so an unknown name costs no pooled object.
  const EffectRecipe* recipe = find_effect(name);
  if (!recipe) {
    engine::Log::errorf("Key not found in the dictionary of vfx: {}", name);
    return nullptr;
  }
  EffectLook* e = nullptr;
  // Takes the effect released longest ago, and drops entries whose reference yields null until one
  // is usable or the list is empty.
  while (!free_.empty() && !e) {
    e = free_.front().get();
    free_.erase(free_.begin());
  }
  if (!e) {
    engine::Object* o = engine::create_object("vfx");
    e = o->add_component<EffectLook>();
    // Set only on creation, as reuse does not change it.
    e->sorting_order = 40;
  }
  engine::Transform& t = e->transform();
  t.set_parent(parent, false);
  t.set_position({pos.x, pos.y, 0});
  t.set_rotation_z(0);
  // Drawn positions are interpolated between ticks, so without this a reused object could be seen
  // sliding in from its last place.
  t.snap_interpolation();
  e->recipe = recipe;
  e->main_ = recipe->main;
  e->accent_ = recipe->accent;
  e->radius = radius;
  e->start_time = now();
  // Clears the hold a former SpawnHeld may have left, so this effect runs for its recipe's time
  // again.
  e->lifetime = 0;
  // Its own spread of looks: effects must not move the game's random source.
  e->seed = std::fmod(e->start_time * 7.31f + pos.x * 1.7f + pos.y * 2.3f, 6.2831f);
  e->in_pool = false;
  e->object().set_active(true);
  return &e->object();
}

void VisualEffectsPlayer::release(EffectLook* e) {
  // Keeps each look on the free list at most once; a second entry would let two spawns share one
  // object.
  if (!e || e->in_pool) return;
  e->in_pool = true;
  e->object().set_active(false);
  // Detached so that a waiting object no longer belongs to whatever it was last shown on.
  e->transform().set_parent(nullptr, true);
  free_.emplace_back(e);
}

}  // namespace vorlash
