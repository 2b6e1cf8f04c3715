#pragma once
// The hero on a floor with enemies made from the real templates, their definitions adjusted per
// test. The floor is tagged "Ground" as the room builder tags it, so shots stop on it.
#include <string>

#include "combat/weapon.hpp"
#include "enemies/bullet_enemy.hpp"
#include "enemies/enemy.hpp"
#include "enemies/enemy_templates.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/random.hpp"
#include "tests/game/player_fixture.hpp"

class EnemyTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    engine::AssetStore::instance().clear();
    engine::Random::seed(3);
    vorlash::register_enemy_templates();
  }
  void TearDown() override {
    HeroTest::TearDown();
    engine::AssetStore::instance().clear();
  }
  // A copy of kind `key` at `at`, scaled from the given tuning, listed in the room like the spawner
  // does. `edit` adjusts its definition before its first tick.
  template <class Edit>
  vorlash::Enemy* enemy(const std::string& key, engine::Vec3 at, Edit&& edit, float hp = 100, float dmg = 10,
                        float fr = 1) {
    engine::Object* o = engine::AssetStore::instance().instantiate_now(key, at);
    auto* e = o->get_component<vorlash::Enemy>();
    edit(*e);
    e->setup_characteristics(dmg, hp, fr, 0, 1);
    vorlash::GI::level.enemys.emplace_back(e);
    return e;
  }
  vorlash::Enemy* enemy(const std::string& key, engine::Vec3 at) {
    return enemy(key, at, [](vorlash::Enemy&) {});
  }
  // Live enemy projectiles in the scene.
  std::vector<vorlash::BulletEnemy*> bullets() {
    std::vector<vorlash::BulletEnemy*> out;
    engine::World::current().for_each_component<vorlash::BulletEnemy>([&](vorlash::BulletEnemy& b) {
      if (!b.in_pool) out.push_back(&b);
    });
    return out;
  }
  // The enemies' own tests watch them unharmed: this hero holds its fire.
  vorlash::Player* spawn(engine::Vec3 at = {0, 0.02f, 0}) {
    vorlash::Player* p = HeroTest::spawn(at);
    if (p) p->weapon = nullptr;
    return p;
  }
  void ground_floor() { floor(200, "Ground"); }
  // The hero's bullets deal `damage` (no crits), which the condition ticks scale on; it stays
  // stunned, so it still fires nothing.
  void weapon_deals(float damage) {
    hero->weapon = hero->object().get_component<vorlash::Weapon>();
    vorlash::GI::config.base_damage = damage;
    vorlash::GI::config.base_crit_chance = 0;
    hero->conditions[vorlash::STUNNER] = -1;
  }
  // A hero that ignores every hit, so tests can watch enemies without it dying.
  void hero_untouchable() { hero->conditions[vorlash::INVINCIBLE] = -1; }
};
