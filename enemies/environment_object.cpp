/*
 * Runs a room hazard each frame: it tests contact with the hero first, then advances the sink,
 * peek and rise cycle of a moving trap. Damage therefore goes by the state the previous frame
 * left. Where the object stands when start() runs becomes its raised place, from which every later
 * depth is measured.
 */
#include "enemies/environment_object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {

void Environment_Object::start() {
  engine::Vec3 p = transform().position();
  up_position_ = p.xy();
  state = Spike_State::DOWN;
  t = 0;
  if (!m_collider) m_collider = object().get_component<engine::Collider>();
  if (movement) {
    // A trap starts sunk, so the first rise is announced like every later one.
    engine::Vec2 down = up_position_ - up_axis * kDownDepth;
    transform().set_position({down.x, down.y, p.z});
  }
}

float Environment_Object::rise() const {
  engine::Vec2 d = transform().position().xy() - up_position_;
  return d.x * up_axis.x + d.y * up_axis.y;
}

void Environment_Object::update() {
  if (GI::is_loading) return;
  float dt = engine::Time::delta_time();
  step_contact(dt);
  if (movement && object().active_self()) step_movement(dt);
}

void Environment_Object::step_contact(float dt) {
  Hero* hero = GI::player.get();
  if (!hero || !m_collider) return;
  engine::Rect b = m_collider->bounds();
  engine::Vec3 feet = hero->position();
  bool contact = feet.x > b.min.x && feet.x < b.max.x && feet.y < b.max.y && feet.y + kHeroHeight > b.min.y;
  if (!contact) {
    // Leaving refills the wait, so coming back costs a full `time_to_damage` before the next timed
    // hit.
    damage_counter = time_to_damage;
    return;
  }
  if (apply_condition) {
    // Paired by index; entries beyond the shorter list are ignored.
    size_t n = std::min(conditions.size(), duration.size());
    for (size_t i = 0; i < n; ++i) hero->add_condition(conditions[i], duration[i]);
    if (destroy_on_interact) object().set_active(false);
  }
  if (hurts_now()) {
    if (!damage_per_sec) {
      hero->take_damage(damage, false);
    } else if (damage_counter <= 0) {
      hero->take_damage(damage, false);
      damage_counter = time_to_damage;
    } else {
      damage_counter -= dt;
    }
  }
  if (respawn_player) hero->put_back(GI::player_start_pos);
}

void Environment_Object::step_movement(float dt) {
  t += dt;
  auto index = static_cast<size_t>(state);
  if (t >= times[index]) {
    // The remainder carries over: with a time of 1, a `t` of 1.02 starts the next state at 0.02.
    t -= times[index];
    state = static_cast<Spike_State>((static_cast<int32_t>(state) + 1) % static_cast<int32_t>(Spike_State::COUNT));
  }
  float depth = state == Spike_State::DOWN ? kDownDepth : state == Spike_State::ANT ? kPeekDepth : 0;
  engine::Vec2 target = up_position_ - up_axis * depth;
  engine::Vec3 p = transform().position();
  engine::Vec2 d = target - p.xy();
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  float step = kSpeed * dt;
  // Lands exactly on the target instead of overshooting. At a `dt` of 0.02 a step is 0.06, so the
  // 0.2 from down to peeking takes four frames.
  engine::Vec2 next = len <= step || len <= 0 ? target : p.xy() + d * (step / len);
  transform().set_position({next.x, next.y, p.z});
}

}  // namespace vorlash
