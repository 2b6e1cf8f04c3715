// Scaling at spawn, start-up and leaving the room.
#include "enemies/enemy.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/health_bar_enemy.hpp"
#include "enemies/telegraph.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"
#include "fx/visual_effects.hpp"
#include "fx/visual_effects_player.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/records/worlds.hpp"

namespace vorlash {

engine::Object* show_effect(std::string_view name, engine::Vec3 at, engine::Transform* parent, float scale,
                            float lifetime) {
  engine::Object* o = VisualEffects::SpawnAtPosition(name, at, parent, scale);
  if (auto* look = o ? o->get_component<EffectLook>() : nullptr; look && lifetime > 0) look->lifetime = lifetime;
  return o;
}

namespace {

float sequence_difficulty() {
  const World* world = GI::current_world.get();
  if (!world) return 1;
  auto i = static_cast<size_t>(GI::current_level_sequence);
  if (GI::current_level_sequence < 0 || i >= world->level_sequences.size()) return 1;
  return world->level_sequences[i].difficulty;
}

uint32_t probe_mask(bool ground_only) {
  return engine::layer_bit(engine::kLayerGround) | (ground_only ? 0u : engine::layer_bit(engine::kLayerPlatform));
}

}  // namespace

void Enemy::settle_crawler() {
  // Placed with its feet on its surface, like every ground kind, the crawler's probe ahead would
  // touch that surface and it would only turn in place: its origin rides a little above it, and
  // the picture keeps its feet on it.
  constexpr float kCrawlHeight = 0.35f;
  engine::Vec3 at = transform().position();
  engine::Vec3 up = transform().up();
  auto hit = engine::Physics::raycast(at + up * 0.5f, up * -1.f, 1.5f, probe_mask(false));
  if (!hit) return;
  transform().set_position(hit->point + up * kCrawlHeight);
  if (m_collider) m_collider->sync_pose();
  if (gfx) gfx->set_local_position(gfx->local_position() - engine::Vec3{0, kCrawlHeight, 0});
}

void Enemy::setup_characteristics(float base_damage, float base_health, float base_fire_rate, float base_crit_chance,
                                  float monster_dificulty_in) {
  const std::string& kind = object().name;
  auto finite = [&](float v, const char* what) {
    if (std::isfinite(v)) return v;
    engine::Log::errorf("Enemy {}: tuning {} is not a number; 0 is used", kind, what);
    return 0.f;
  };
  base_damage = finite(base_damage, "dmg");
  base_health = finite(base_health, "hp");
  base_fire_rate = finite(base_fire_rate, "fr");
  base_mult = finite(monster_dificulty_in, "mult");
  float factor =
      sequence_difficulty() + GI::dynamic_difficulty_percent * static_cast<float>(GI::dynamic_difficulty_factor);
  damage = std::max(0.f, base_damage * base_mult * factor);
  max_health = base_health * base_mult * factor;
  if (!(max_health >= 1)) {
    // A zero difficulty or health would spawn an enemy that is dead before it is hit.
    engine::Log::errorf("Enemy {}: health {} from hp {}, mult {}, difficulty {}; raised to 1", kind, max_health,
                        base_health, base_mult, factor);
    max_health = 1;
  }
  health = max_health;
  if (base_fire_rate > 0) {
    fire_rate = 1.f / base_fire_rate;
  } else {
    fire_rate = 0;  // never shoots
    if (verify_has_behavior(RANGED) || verify_has_behavior(RANGED_LOOK_PLAYER))
      engine::Log::errorf("Enemy {}: fire rate {} is not above 0; it never shoots", kind, base_fire_rate);
  }
  crit_chance = std::clamp(finite(base_crit_chance, "crit"), 0.f, 1.f);
  if (health_bar_controller) health_bar_controller->reset(max_health);
}

float Enemy::get_speed() const { return enraged() ? speed + speed_inc : speed; }

engine::Color Enemy::rest_tint() const {
  // A charger under fire blinks all the time; its dash warning must outlast the blinks, in a
  // colour far from the enraged red so that a second phase does not hide it. (A shot's wind-up
  // shows on the look itself: a near-constant shooter lit all over would lose its own colours.)
  if (in_charge) return engine::Color::rgb(255, 240, 150);
  return enraged() ? engine::Color::rgb(255, 140, 120) : engine::Color::white();
}

TelegraphMark* Enemy::telegraph() const {
  engine::Object* o = telegraph_mark.get();
  return o ? o->get_component<TelegraphMark>() : nullptr;
}

engine::Rect Enemy::picture_bounds() const {
  engine::Vec3 at = transform().position();
  // The body's radius is half the capsule's height; legs, wings and crowns reach past it.
  float r = m_collider ? m_collider->height() * 0.5f : 0.5f;
  if (is_flying) return {{at.x - 1.6f * r, at.y - 1.3f * r}, {at.x + 1.6f * r, at.y + 1.3f * r}};
  return {{at.x - 1.5f * r, at.y}, {at.x + 1.5f * r, at.y + 2.4f * r}};
}

void Enemy::start() {
  ground_only = verify_has_behavior(IGNORE_PLATFORMS);
  m_transform = &transform();
  if (!m_collider) m_collider = object().get_component<engine::CharacterController>();
  engine::Physics::ignore_layer_collision(engine::kLayerEnemy, engine::kLayerEnemy);
  engine::Physics::ignore_layer_collision(engine::kLayerEnemy, engine::kLayerPlayer);

  if (type_movement == Movement_Type::WALK && !is_grounded()) {
    engine::Vec3 at = transform().position();
    if (auto hit = engine::Physics::raycast(at, {0, -1, 0}, 3, probe_mask(ground_only))) {
      // Feet sit at the position for a walker's capsule; a centred one is raised by half its height.
      float lift = m_collider && m_collider->center().y <= 0 ? m_collider->height() * 0.5f : 0;
      transform().set_position({hit->point.x, hit->point.y + lift, at.z});
      if (m_collider) m_collider->sync_pose();
    }
  }
  if (type_movement == Movement_Type::AROUND_PLATFORM) settle_crawler();
  if (ground_only && m_collider)
    for (const engine::ObjectRef& platform : GI::level.platforms)
      if (engine::Object* o = platform.get())
        if (auto* c = o->get_component_in_children<engine::Collider>())
          engine::Physics::ignore_collision(m_collider, c);

  if (!GI::player) {
    engine::destroy(&object());
    return;
  }
  if (!m_material) m_material = object().get_component_in_children<engine::Look>();
  move_to_target();
  if (!health_bar_controller) health_bar_controller = object().get_component_in_children<HealthBarEnemyController>();
  if (health_bar_controller) health_bar_controller->reset(max_health);
  conditions.fill(0);
  last_time_condition.fill(0);
  conditions_duration.fill(0);
  last_time_tick.fill(0);
  float half = max_jump_time * 0.5f;
  gravity = -2.f * max_jump_height / (half * half);
  apply_debuff = verify_has_behavior(DEBUFFER);
  if (verify_has_behavior(SUMMONER) && !positions.empty())
    summon_position[0] = positions[static_cast<size_t>(engine::Random::range(0, static_cast<int>(positions.size())))];
  was_grounded = is_grounded();
  prewarm_bullets();
  // Made now, not at the first jump or strike, so a fight allocates nothing.
  if ((verify_has_behavior(JUMP_STOMP) || verify_has_behavior(AREA_CASTER) || verify_has_behavior(BURROWER)) &&
      !telegraph_mark)
    telegraph_mark = &make_telegraph_mark()->object();
}

void Enemy::leave_room_list() {
  auto& list = GI::level.enemys;
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const engine::Ref<Unit>& u) { return !u || u.get() == this; }),
      list.end());
}

void Enemy::on_destroy() {
  // Whatever destroyed it (a fall, the room's teardown), it must not keep the exit shut.
  leave_room_list();
  if (engine::Object* mark = telegraph_mark.get()) engine::destroy(mark);
}

}  // namespace vorlash
