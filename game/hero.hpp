#pragma once
// The hero as the tiers below the player see it: the run state that the run record copies and the
// run end banks, and the few operations the room builder and the room exit call. The Player
// component implements it and registers itself as GI::player.
#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "game/unit.hpp"
#include "game/upgrade.hpp"

namespace vorlash {

class Hero : public Unit {
 public:
  // --- Run state (per run; copied into the run record at each room completion) ---
  float health = 0;
  int32_t run_level = 0;
  int32_t xp_earned_this_zone = 0;
  int32_t xp_not_leveled_up = 0;
  int32_t xp = 0;
  int32_t accumulated_xp = 0;
  int32_t sc = 0;
  int32_t spawned_coins = 0;
  std::array<int32_t, Upgrade::COUNT> run_upgrades{};
  int32_t selected_world = 0;
  int32_t selected_zone = 0;
  bool took_damage_this_level = true;
  int32_t rooms_cleared_without_taking_damage = 0;
  float sneaky_counter = 0;
  int32_t killing_spree_count = 0;  // kills in the current room
  // A decoy stands in the room while set; enemies aim at `dummy` instead of the hero.
  bool DummyIsActive = false;
  engine::ObjectRef dummy;

  // The standing decoy, or null (gone with its room, used up, or never made).
  engine::Object* decoy() const {
    engine::Object* o = DummyIsActive ? dummy.get() : nullptr;
    return o && o->active_in_hierarchy() ? o : nullptr;
  }

  bool has(Upgrade u) const { return run_upgrades[u] > 0; }

  virtual float max_health() const = 0;
  // Chance that a kill drops a health orb.
  virtual float hp_orb_chance() const { return 0.02f; }
  virtual void heal(float amount) = 0;

  // --- What a hit from an enemy does beyond damage ---
  virtual engine::Vec2 velocity() const = 0;
  // A stomp kill: the hero bounces off and may jump again.
  virtual void stomp_bounce() = 0;
  virtual void add_force(engine::Vec3 dir, float force) = 0;
  virtual void shovel(int32_t dir) = 0;

  // --- What an enemy's end asks of the hero's weapon ---
  // One of its bullets' damage now (a fresh critical roll; 0 without a weapon): the burn and
  // poison ticks are scaled on it.
  virtual float bullet_damage() = 0;
  // DEATH_NOVA: eight of its bullets burst from `at`, each dealing `multiplier` × bullet damage.
  virtual void fire_death_nova(engine::Vec3 at, float multiplier) = 0;

  // The room's last enemy died and nothing is loading: pay the room's rewards.
  virtual void all_enemies_died() = 0;
  // True once the run start has set the hero up; the room builder waits for it.
  virtual bool is_ready() const = 0;
  // Forgets the movement and conditions of the last room.
  virtual void reset_player() = 0;
  // Puts the hero at a room's entry and the camera on it.
  virtual void enter_room(engine::Vec3 entry) = 0;
  // Puts a hero that left the room (a fall through a gap) back at `at`, at rest, with the camera.
  virtual void put_back(engine::Vec3 at) = 0;

  // --- Run experience (the room exit takes a pending level-up first) ---
  virtual int32_t get_xp_needed_to_level_up(int32_t current_level) const = 0;
  virtual void calculate_xp_gain_and_maybe_level_up() = 0;
  virtual void gain_all_xp_animation_immediately() = 0;
  virtual void gain_all_gold_animation_immediately() = 0;

  // --- Powers (the power bar presses these) ---
  virtual void use_power(int32_t power) = 0;
};

}  // namespace vorlash
