// Damage taken, healing, conditions with their ticks and the freeze, explosions and death.
#include <fmt/format.h>
#include <algorithm>

#include "enemies/creature_looks.hpp"
#include "enemies/enemy.hpp"
#include "enemies/health_bar_enemy.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"
#include "fx/audio.hpp"
#include "fx/damage_text.hpp"
#include "fx/feedback.hpp"
#include "fx/visual_effects.hpp"
#include "fx/visual_effects_player.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/room_clear.hpp"
#include "game/world_services.hpp"

namespace vorlash {
namespace {

using engine::Vec3;

// The hero's bullet damage now, on which the condition ticks are scaled (0 without a hero).
float weapon_damage() {
  Hero* hero = GI::player.get();
  return hero ? hero->bullet_damage() : 0.f;
}

// With no free text to hand out, the message is dropped and the damage or healing is unaffected.
void floating_text(Vec3 at, const std::string& text, bool green) {
  if (Damage_Text* t = GI::level.get_free_text()) t->init(at + Vec3{0, 1, -0.3f}, text, green);
}

// Building or leaving a room: nothing new may appear in a scene that is going away.
bool tearing_down() { return GI::is_loading || GI::loading_count > 0; }

}  // namespace

// Ignores hits on the dead and values that are not finite: a NaN would stay in health, and no
// later comparison with 0 would ever kill the enemy. Condition ticks come through here as well and
// are treated like any other hit, since the passive flag is not read.
void Enemy::take_damage(float value, bool /*passive_damage*/) {
  if (is_dead || !std::isfinite(value)) return;
  // Each point of armor absorbs one whole hit, whatever its size, and no later step of the hit
  // runs.
  if (quantity_armor > 0) {
    floating_text(transform().position(), "Armored!", false);
    --quantity_armor;
    return;
  }
  Hero* hero = GI::player.get();
  // About one hit in ten kills outright, bosses excepted. It skips the health change, the bar and
  // the number.
  if (hero && hero->has(HEAD_SHOT) && !is_boss && engine::Random::range(0.f, 0.99999f) < 0.1f) {
    death(false);
    return;
  }
  // The extra is a share of the health left, not of the maximum, so it shrinks as the enemy
  // weakens: a share of 0.1 at 200 health adds 20.
  if (condition_active(DARK)) value += GI::config.effect_dark_default * health;
  health -= value;
  if (health_bar_controller) {
    // A boss's health shows on its own bar at the top of the screen.
    if (!is_boss) health_bar_controller->show();
    health_bar_controller->update_bar(health);
  }
  if (health <= 0 && !is_dead)
    death(false);
  else
    t_blink = 0.5f;
  char number[16];
  // The fraction is cut off, not rounded, so 12.9 shows as 12. The DARK extra is included.
  auto end = fmt::format_to_n(number, sizeof number - 1, "{}", static_cast<int64_t>(value)).out;
  floating_text(transform().position(), std::string(number, end), false);
}

// DARK halves the healing before the cap. The text shows the halved amount even where the cap
// swallows part of it: 20 healed at 95 of 100 shows 20.
void Enemy::heal(float amount) {
  if (is_dead) return;
  if (condition_active(DARK)) amount *= 0.5f;
  health += amount;
  if (health >= max_health) {
    health = max_health;
    if (health_bar_controller) health_bar_controller->hide();
  }
  if (health_bar_controller) health_bar_controller->update_bar(health);
  if (amount >= 1) floating_text(transform().position(), std::to_string(static_cast<int64_t>(amount)), true);
}

// A slot holds 0 for no condition, a positive count of stacks that ends with its timer, or -1 for
// one that does not expire. Armor keeps new conditions out without being used up.
void Enemy::add_condition(int32_t condition, float duration) {
  if (condition < 0 || condition >= CONDITIONS_COUNT || is_dead) return;
  if (quantity_armor > 0) return;
  auto i = static_cast<size_t>(condition);
  // expire_conditions compares this stamp with the member time, so the two must run on the same
  // clock.
  float now = static_cast<float>(engine::Time::time());
  auto refresh = [&] {
    last_time_condition[i] = now;
    conditions_duration[i] = duration;
  };
  auto common = [&] {
    conditions[i] += 1;
    refresh();
  };
  float size = m_collider ? m_collider->radius() : 1;
  switch (condition) {
    case BURN:
      // Stacks grow up to 6; after that a new burn only restarts the timer.
      if (conditions[i] < 6 && conditions[i] != -1) {
        common();
      } else {
        // "fire_5" is the effect of a full burn, which the death blast reads at 5 stacks too.
        show_effect("fire_5", transform().position(), &transform(), 1, 2);
        refresh();
      }
      return;
    case COLD:
      // Cold goes through three states. The first hit freezes; a second while frozen takes the
      // stack back and breaks the ice; further ones are ignored until time_able_freeze has run
      // out, so the enemy cannot be frozen again at once.
      if (is_freeze) {
        time_able_freeze = 2;
        if (conditions[i] > 0) conditions[i] -= 1;
        break_ice();
        return;
      }
      if (time_able_freeze > 0) return;
      is_freeze = true;
      if (!ice_cube) ice_cube = VisualEffects::SpawnHeld("ice_cube", transform().position(), &transform(), size);
      common();
      return;
    case POISON:
      if (conditions[i] == 0) show_effect("poison", transform().position() + Vec3{0, 0, -5}, &transform());
      // Poison does not stack and lasts until death: expire_conditions skips -1, so the duration
      // passed in is not used.
      conditions[i] = -1;
      return;
    case HOLY:
      // Holds at one stack; repeats only restart its timer.
      if (conditions[i] <= 0) {
        common();
      } else {
        show_effect("holy", transform().position(), &transform(), 1, 3);
        refresh();
      }
      return;
    case DARK:
      show_effect("dark", transform().position() + Vec3{0, 0, -2}, &transform(), size);
      common();
      return;
    default: common();
  }
}

void Enemy::break_ice() {
  // Thawing, by a second freeze or by the time running out: chilled at half speed for 2 s.
  VisualEffects::End(ice_cube.get());
  ice_cube = nullptr;
  show_effect("ice", transform().position(), &transform());
  // Speed is halved only on entering the chilled state, because handle_condition doubles it just
  // once on leaving. Halving twice would leave the enemy slow for good.
  if (!is_cold) {
    is_cold = true;
    speed *= 0.5f;
  }
  // One timer serves both purposes: how long the chill lasts and how long a new freeze is refused.
  time_able_freeze = 2;
  is_freeze = false;
}

void Enemy::expire_conditions() {
  for (size_t i = 0; i < conditions.size(); ++i) {
    if (conditions[i] == 0 || conditions[i] == -1) continue;
    if (time <= last_time_condition[i] + conditions_duration[i]) continue;
    conditions[i] = 0;
    // Clearing the slot alone would leave is_freeze set, and the enemy would stay frozen.
    if (static_cast<int32_t>(i) == COLD && is_freeze) break_ice();
  }
}

// Burn and poison each tick at most once a second, on the hero's present bullet damage. Either
// tick may kill, so each is followed by a check that stops work on a dead enemy.
void Enemy::handle_condition() {
  if (condition_active(BURN) && time - last_time_tick[BURN] > 1) {
    last_time_tick[BURN] = time;
    // The unexpiring burn is stored as -1 and must count as one stack, or its damage would be
    // negative.
    int32_t stacks = conditions[BURN] == -1 ? 1 : conditions[BURN];
    float tick = weapon_damage() * static_cast<float>(stacks) * GI::config.effect_burn_inc;
    RunDamage::add(DamageSource::Conditions, tick);
    take_damage(tick, true);
    if (is_dead) return;
  }
  if (conditions[POISON] == -1 && time - last_time_tick[POISON] > 1) {
    last_time_tick[POISON] = time;
    float tick = GI::config.effect_poison_default * weapon_damage();
    RunDamage::add(DamageSource::Conditions, tick);
    take_damage(tick, true);
    if (is_dead) return;
  }
  time_able_freeze -= dt;
  if (time_able_freeze <= 0 && is_cold) {
    is_cold = false;
    speed *= 2;
  }
}

// A victim's death may set off another explosion before this one ends. The chain stops because
// death marks the enemy dead first, and each victim is checked again just before its hit. At most
// 32 colliders are taken.
void Enemy::explosion(float radius, float value, const std::string& name_vfx, DamageSource source) {
  show_effect(name_vfx, transform().position(), &transform());
  std::array<engine::Collider*, 32> hits{};
  size_t n =
      engine::Physics::overlap_sphere(transform().position(), radius, hits, engine::layer_bit(engine::kLayerEnemy));
  // Hits are collected first: a victim's death changes the room list, not this buffer.
  std::array<engine::Ref<Enemy>, 32> victims{};
  for (size_t k = 0; k < n; ++k)
    if (Enemy* e = hits[k]->object().get_component<Enemy>(); e && e != this) victims[k] = e;
  for (size_t k = 0; k < n; ++k)
    if (Enemy* e = victims[k].get(); e && e->is_alive()) {
      RunDamage::add(source, value);
      e->take_damage(value, false);
    }
}

void Enemy::bolt_explosion(float radius, float value, const std::string& name_vfx, DamageSource source) {
  std::array<engine::Collider*, 32> hits{};
  // The reach is twice the radius passed in: 3 covers 6 units.
  size_t n =
      engine::Physics::overlap_sphere(transform().position(), 2 * radius, hits, engine::layer_bit(engine::kLayerEnemy));
  std::array<engine::Ref<Enemy>, 32> victims{};
  for (size_t k = 0; k < n; ++k) {
    show_effect(name_vfx, transform().position(), &transform(), 1, k + 1 == n ? 2.f : 0.f);
    if (Enemy* e = hits[k]->object().get_component<Enemy>(); e && e != this) victims[k] = e;
  }
  for (size_t k = 0; k < n; ++k)
    if (Enemy* e = victims[k].get(); e && e->is_alive()) {
      RunDamage::add(source, value);
      e->take_damage(value, false);
    }
}

void Enemy::explosion_damage_to_player(float radius, float value, const std::string& /*name_vfx*/) {
  std::array<engine::Collider*, 4> hits{};
  size_t n =
      engine::Physics::overlap_sphere(transform().position(), radius, hits, engine::layer_bit(engine::kLayerPlayer));
  Hero* hero = GI::player.get();
  for (size_t k = 0; k < n && hero; ++k)
    if (&hits[k]->object() == &hero->object()) {
      attacks_handle(*hero);
      hero->take_damage(value, false);
      // Stops at the first match, so a hero with several colliders on the object is hit once.
      return;
    }
}

void Enemy::burst_in_own_colours(Vec3 at) {
  const auto* look = dynamic_cast<const CreatureLook*>(m_material);
  // The burst is as wide as the body but at least 0.8: a radius of 0.6 gives 1.2, one of 0.3 gives
  // 0.8. Without a CreatureLook the size is 1 and the effect keeps its own colours.
  float size = look ? std::max(look->radius() * 2.f, 0.8f) : 1.f;
  engine::Object* o = VisualEffects::SpawnAtPosition(
      "enemy_death", at + Vec3{0, look && !is_flying ? size * 0.5f : 0.f, 0}, nullptr, size);
  if (auto* effect = o ? o->get_component<EffectLook>() : nullptr; effect && look)
    effect->colour(look->definition().body_colour, look->definition().dark_colour);
}

void Enemy::death(bool forced_death) {
  if (is_dead) return;  // two killing hits in one tick, or a tick and a bullet
  // Set before anything else, because the blasts and forced deaths below can lead back to this
  // enemy.
  is_dead = true;
  Hero* hero = GI::player.get();
  const Player_Config& c = GI::config;
  Vec3 at = transform().position();
  bool quiet = tearing_down();

  // Victims die with the forced flag, so they do not start a round of their own. This enemy leaves
  // the room list only later, so the clear checks made by their deaths still find it there.
  if (kill_all_enemies_when_killed && !forced_death) {
    // A snapshot: each death edits the room list.
    std::vector<engine::Ref<Unit>> others = GI::level.enemys;
    for (const engine::Ref<Unit>& u : others)
      if (auto* e = dynamic_cast<Enemy*>(u.get()); e && e != this && e->is_alive()) e->death(true);
  }
  if (hero && engine::Random::range(0.f, 0.9999f) < hero->hp_orb_chance()) GI::level.hp_orbs += 1;
  if (!quiet && hero && hero->has(PHANTOM_ORB) && engine::Random::range(0.f, 0.9999f) < c.upgrade_phantom_orb_chance &&
      engine::AssetStore::instance().has("phantom_orb", engine::AssetKind::Template))
    engine::AssetStore::instance().instantiate_now("phantom_orb", at);
  WorldServices* ws = GI::world_system;
  if (!quiet && hero && ws) {
    int coins = engine::Random::range(3, 6);
    // The limit of 20 is counted on the hero across kills: at 18, only two more appear. Coins are
    // just a picture, so no gold is lost.
    for (int k = 0; k < coins && hero->spawned_coins < 20; ++k) {
      hero->spawned_coins += 1;
      ws->start_spawn_addressable_routine("coin", at);
    }
  }
  if (!quiet && ws && verify_has_behavior(SWARM))
    for (int32_t k = 0; k < swarm_number_copies; ++k) {
      engine::Vec2 impulse = spawn_on_same_position ? engine::Vec2{0, 0}
                                                    : engine::Vec2{static_cast<float>(engine::Random::range(-10, 10)),
                                                                   static_cast<float>(engine::Random::range(5, 15))};
      ws->spawn_enemy_routine(swarm_name_enemy, {at.x, at.y}, impulse);
    }
  // The first level gives the base share alone and each further one adds the increment: 0.02 with
  // 0.01 a level makes 0.04 of maximum health at level 3.
  if (hero && hero->has(VAMPIRISM))
    hero->heal(hero->max_health() * (c.upgrade_vampirism_amount +
                                     c.upgrade_vampirism_inc * static_cast<float>(hero->run_upgrades[VAMPIRISM] - 1)));
  if (conditions[BURN] >= 5 || conditions[BURN] == -1)
    explosion(radius_explosion, weapon_damage() * c.effect_burn_default, "rocket_jump", DamageSource::Conditions);
  if (verify_has_behavior(KAMIKAZE)) explosion_damage_to_player(radius_kamikaze, damage_kamikaze, "");
  if (shoot_only_death && !quiet) shoot();
  if (hero && hero->has(DEATH_NOVA) && !quiet)
    hero->fire_death_nova(at, c.upgrade_death_nova_default +
                                  c.upgrade_death_nova_inc * static_cast<float>(hero->run_upgrades[DEATH_NOVA]));

  // The enemy must be off the list before the check, or the room would still count it as present.
  leave_room_list();
  check_room_clear();

  if (!quiet && ws && verify_has_behavior(UNDEAD)) {
    ws->spawn_bones_routine(object().name + "_bones", at, time_to_revive);
    ws->schedule_enemy_rise(object().name, {at.x, at.y}, time_to_revive);
  }
  if (hero && hero->has(KILLING_SPREE)) hero->killing_spree_count += 1;
  if (!quiet) {
    burst_in_own_colours(at);
    Audio::Play("death_sound");
    // A kill lands: play holds for a moment, longer and with a shake for a boss.
    Feedback::hit_stop(is_boss ? 10 : 3);
    if (is_boss) Feedback::shake(0.45f);
  }
  GI::enemies_count += 1;
  // Comes last, since the steps above still use the object's name and transform. on_destroy then
  // goes through the list again, which is harmless, and removes the warning mark.
  engine::destroy(&object());
}

}  // namespace vorlash
