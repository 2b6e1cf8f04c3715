#pragma once
// The hero in a headless room with stand-in targets: a tiny Unit that records what is done to
// it, on the enemy layer with the "Enemy" tag, listed in the room's enemy list.
#include <utility>
#include <vector>

#include "combat/bullet.hpp"
#include "combat/weapon.hpp"
#include "engine/scene/world.hpp"
#include "game/config/player_config.hpp"
#include "tests/game/player_fixture.hpp"

class StandIn : public vorlash::Unit {
 public:
  float health = 1e9f;
  std::vector<float> hits;
  std::vector<std::pair<int32_t, float>> added;
  int32_t deaths = 0;
  int32_t bolts = 0;

  void take_damage(float amount, bool /*passive_damage*/) override {
    hits.push_back(amount);
    health -= amount;
  }
  void add_condition(int32_t condition, float duration) override { added.emplace_back(condition, duration); }
  bool is_alive() const override { return health > 0 && !object().is_destroyed(); }
  void death(bool /*forced_death*/) override {
    ++deaths;
    health = 0;
  }
  void bolt_explosion(float, float, const std::string&, vorlash::DamageSource) override { ++bolts; }
  bool got(int32_t condition) const {
    for (const auto& [c, d] : added)
      if (c == condition) return true;
    return false;
  }
};

class CombatTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    vorlash::GI::config.base_crit_chance = 0;  // exact damage unless a test wants crits
  }

  // A target whose centre is at `at` (radius 0.5), listed as an enemy of the room.
  StandIn* enemy(engine::Vec2 at, float radius = 0.5f) {
    engine::Object* o = engine::create_object("stand_in");
    o->layer = engine::kLayerEnemy;
    o->tag = "Enemy";
    o->transform().set_position({at.x, at.y, 0});
    o->add_component<engine::SphereCollider>(radius);
    auto* u = o->add_component<StandIn>();
    vorlash::GI::level.enemys.emplace_back(u);
    return u;
  }
  // The hero standing on a long floor at the origin.
  void hero_on_floor() {
    floor(200, "Ground");
    spawn();
    ASSERT_TRUE(settle());
  }
  vorlash::Weapon& weapon() { return *hero->weapon; }
  // Bullets in flight (active and not pooled).
  std::vector<vorlash::Bullet*> flying() {
    std::vector<vorlash::Bullet*> out;
    engine::World::current().for_each_component<vorlash::Bullet>([&](vorlash::Bullet& b) {
      if (!b.in_pool) out.push_back(&b);
    });
    return out;
  }
};
