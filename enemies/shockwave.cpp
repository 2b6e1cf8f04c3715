/*
 * Moves a wave in a straight line each frame and switches it off when it has gone far enough,
 * lived long enough or run into something. spawn_shockwave instantiates the template and calls
 * initialize at once, which update relies on: until then the wave has no transform pointer and no
 * filled profile. A hit takes its damage from the owner while that lives, and from the profile
 * copied at the start afterwards.
 */
#include "enemies/shockwave.hpp"

#include <array>
#include <cmath>

#include "enemies/enemy.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {

using engine::Vec3;

void Shockwave::initialize(Vec3 dir_in, float speed_in, float range_in, Vec3 spawn_point, Enemy& owner_in) {
  dir = dir_in;
  speed = speed_in;
  range = range_in;
  spawnPoint = spawn_point;
  owner = &owner_in;
  m_transform = &transform();
  time_to_live = 10;
  owner_in.fill_profile(profile);
}

void Shockwave::update() {
  if (GI::is_loading || engine::Time::is_paused()) return;
  float dt = engine::Time::delta_time();
  Vec3 at = m_transform->position() + dir * (speed * dt);
  m_transform->set_position(at);
  // From here on range is the distance covered, not a limit; the value given to initialize lasts
  // only until the first update.
  range = (at - spawnPoint).length();
  time_to_live -= dt;
  // At speed 5 the reach of 10 ends the wave after 2 seconds; the time limit matters only below 1
  // unit per second.
  if (range > kReach || time_to_live <= 0) {
    object().set_active(false);
    return;
  }
  // What it runs into: the hero is hit once, a wall or a block stops it.
  std::array<engine::Collider*, 4> hits{};
  uint32_t mask = engine::layer_bit(engine::kLayerPlayer) | engine::layer_bit(engine::kLayerGround);
  // The sphere's lowest point is 0.4 - 0.3 = 0.1 above the wave, so the flat floor it runs on does
  // not count as a wall.
  size_t n = engine::Physics::overlap_sphere(at + Vec3{0, 0.4f, 0}, 0.3f, hits, mask);
  for (size_t i = 0; i < n; ++i) {
    const std::string& tag = hits[i]->object().tag;
    if (tag == "Player") {
      Hero* hero = GI::player.get();
      if (!hero || &hero->object() != &hits[i]->object()) continue;
      if (Enemy* o = owner.get(); o && o->is_alive()) {
        o->attacks_handle(*hero);
        hero->take_damage(o->get_bullet_damage(), false);
      } else {
        profile.attacks_handle(*hero);
        hero->take_damage(profile.roll_damage(), false);
      }
      object().set_active(false);
      return;
    }
    // Other enemies and bullets don't stop it.
    if (tag == "Enemy" || tag == "Bullet") continue;
    object().set_active(false);
    return;
  }
}

void ShockwaveLook::draw(engine::WorldPainter& p) {
  float wobble = 0.08f * std::sin(static_cast<float>(engine::Time::time()) * 30);
  p.polygon({{-0.45f, 0}, {0.45f, 0}, {0.15f, 0.7f + wobble}, {-0.15f, 0.55f - wobble}},
            engine::Color::rgb(230, 200, 120, 200));
  p.polygon({{-0.25f, 0}, {0.25f, 0}, {0.05f, 0.45f}}, engine::Color::rgb(255, 245, 210));
}

Shockwave* spawn_shockwave(Enemy& owner, Vec3 at, Vec3 dir, float speed) {
  engine::Object* o = engine::AssetStore::instance().instantiate_now("shockwave", at);
  auto* wave = o ? o->get_component<Shockwave>() : nullptr;
  if (wave) wave->initialize(dir, speed, 0, at, owner);
  return wave;
}

void register_shockwave_template() {
  engine::AssetStore::instance().register_template("shockwave", [](Vec3 position, engine::Transform* parent) {
    engine::Object* o = engine::create_object("shockwave", parent);
    o->transform().set_position(position);
    o->add_component<Shockwave>();
    o->add_component<ShockwaveLook>()->sorting_order = 28;
    return o;
  });
}

}  // namespace vorlash
