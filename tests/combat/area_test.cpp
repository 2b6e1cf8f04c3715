// Missiles, grenades, the blast and the flame cone.
#include "combat/area_projectiles.hpp"
#include "combat/flamethrower.hpp"
#include "combat/perk_circle.hpp"
#include "tests/combat/combat_fixture.hpp"

using engine::Vec3;
using vorlash::GI;
using vorlash::Upgrade;

namespace {

// Keeps the hero's own bullets out of the way, so the hits an enemy records come from the
// projectile or perk under test.
class AreaTest : public CombatTest {
 protected:
  // The base set-up has to run first, because the lines after it already use the hero.
  void SetUp() override {
    CombatTest::SetUp();
    hero_on_floor();
    hero->fire_t = -1e6f;  // the hero holds fire
  }
};

}  // namespace

TEST_F(AreaTest, MissileRetargetsWhenItsTargetDiesAndFliesOnWithNone) {
  StandIn* first = enemy({0, 12});
  StandIn* second = enemy({-14, 4});
  vorlash::Bullet_Missile* m = weapon().spawn_guided_missile();
  // The missile starts with its target straight above, so the climb checked next shows it steering
  // towards that target.
  m->init(&weapon(), first, {0, 3, 0}, 0.5f);
  tick(5);
  EXPECT_GT(m->transform().position().y, 3.f) << "it homes on its target";
  // Nothing here destroys the object or takes it off the enemy list, so retargeting depends on
  // zero health counting as dead.
  first->health = 0;  // dies before the missile arrives
  tick(90);
  ASSERT_EQ(second->hits.size(), 1u) << "it took the nearest visible enemy instead";
  EXPECT_FLOAT_EQ(second->hits[0], 0.5f * GI::config.base_damage);
  EXPECT_TRUE(m->in_pool);

  // With no enemy in sight it keeps its last heading.
  second->health = 0;
  // The block stands between the missile at x 3 and the enemy at x 14, which leaves an enemy that
  // is alive but out of sight.
  ground({8, 6}, {1, 12}, "Ground");
  StandIn* hidden = enemy({14, 1});
  vorlash::Bullet_Missile* blind = weapon().spawn_guided_missile();
  blind->init(&weapon(), nullptr, {3, 8, 0}, 0.5f);
  // This field acts as a direction, not a place: with (0, 1, 0) the missile keeps x at 3 and
  // climbs from 8 past 9. A heading measured from that point to the missile would also drift in x.
  blind->oldPosition = {0, 1, 0};
  tick(10);
  EXPECT_NEAR(blind->transform().position().x, 3, 1e-4f);
  EXPECT_GT(blind->transform().position().y, 9.f);
  // Once the room is clear it blows up where it is.
  hidden->health = 0;
  // A hidden enemy keeps the missile flying, but with the list empty the next tick sends it back
  // to the pool.
  GI::level.enemys.clear();
  tick();
  EXPECT_TRUE(blind->in_pool);
}

TEST_F(AreaTest, GrenadeOnNothingExplodesAfterThreeSecondsAndHurtsWhatIsNear) {
  // A grenade thrown up and away from everything, to a point high in the air.
  vorlash::Grenade* g = weapon().get_free_grenade();
  // The tiny speed keeps the grenade near its start, so the timer ends its flight and not an
  // arrival or a contact.
  g->speed = 0.05f;
  g->init(&weapon(), {0, 20, 0}, {2, 20, 0}, false);
  StandIn* near = enemy({1, 21});
  StandIn* far = enemy({30, 20});
  // The near target touches the grenade's fuse range only when it explodes: keep it off the path.
  near->object().transform().set_position({0, 22.3f, 0});
  // At 60 ticks a second the three seconds end at tick 180. The checks fall at 170 and 190, which
  // leaves ten ticks of slack on either side.
  tick(170);
  EXPECT_FALSE(g->in_pool) << "still burning at 2.8 s";
  tick(20);
  EXPECT_TRUE(g->in_pool) << "gone by 3.2 s";
  ASSERT_EQ(near->hits.size(), 1u);
  EXPECT_FLOAT_EQ(near->hits[0], 0.5f * GI::config.base_damage) << "a tossed grenade deals half";
  EXPECT_TRUE(far->hits.empty());
}

TEST_F(AreaTest, GrenadeExplodesOnGround) {
  vorlash::Grenade* g = weapon().get_free_grenade();
  g->init(&weapon(), {0, 3, 0}, {4, 0, 0}, true);
  // Two seconds is short of the three-second timer, so a grenade that is back in the pool by now
  // was set off by the ground.
  tick(120);
  EXPECT_TRUE(g->in_pool);
  // Grenades are reused, and a count left over from this throw would make the next one go off
  // early.
  EXPECT_LT(g->explode_counter, 0.01f) << "the counter is cleared for the next throw";
}

TEST_F(AreaTest, BlastPassesThroughEnemiesAndGround) {
  StandIn* a = enemy({4, 0.7f});
  StandIn* b = enemy({9, 0.7f});
  ground({6.5f, 2}, {1, 4}, "Ground");
  vorlash::Bullet_Blast* blast = weapon().get_free_blast();
  // The direction comes first and the start second, the reverse of a bullet's init. The path runs
  // along y 0.7 through the first enemy, the block and the second enemy.
  blast->init(&weapon(), {1, 0, 0}, {1, 0.7f, 0});
  tick(120);
  const float m = GI::config.upgrade_blast_damage_default;
  ASSERT_EQ(a->hits.size(), 1u);
  ASSERT_EQ(b->hits.size(), 1u);
  EXPECT_FLOAT_EQ(b->hits[0], m * GI::config.base_damage);
  EXPECT_FALSE(blast->in_pool);
  // Together with the 120 ticks above this makes 660, or 11 s, one second past the blast's
  // lifetime.
  tick(9 * 60);
  EXPECT_TRUE(blast->in_pool) << "it lasts 10 s";
}

TEST_F(AreaTest, ExtrasFireOnTheirVolleyNumbers) {
  vorlash::Weapon& w = weapon();
  for (Upgrade u : {Upgrade::GUIDED_MISSILES, Upgrade::GRENADE_LAUNCHER, Upgrade::BLAST_SHOT})
    w.shooter.run_upgrades[u] = 1;
  vorlash::ShootArray slots;
  vorlash::lay_out_volley(slots, {1, 0, 0}, w.shooter);
  // All the volleys go off before a single tick, so no projectile can fly, return to its pool and
  // be used again. The objects counted below therefore match the launches.
  for (int n = 1; n <= 18; ++n) w.shoot(slots, n, {0, 30, 0}, {5, 30, 0});
  tick();
  size_t missiles = 0, grenades = 0, blasts = 0;
  engine::World::current().for_each_object([&](engine::Object& o) {
    missiles += o.get_component<vorlash::Bullet_Missile>() != nullptr;
    grenades += o.get_component<vorlash::Grenade>() != nullptr;
    blasts += o.get_component<vorlash::Bullet_Blast>() != nullptr;
  });
  EXPECT_EQ(missiles, 2u);  // volleys 8 and 16
  EXPECT_EQ(grenades, 1u);  // volley 10
  EXPECT_EQ(blasts, 2u);    // volleys 9 and 18
}

TEST_F(AreaTest, FlameBurnsOnEntryThenEveryTick) {
  hero->run_upgrades[Upgrade::FLAMETHROWER] = 1;
  hero->fire_t = -1e6f;
  StandIn* e = enemy({3, 0.8f});
  tick();
  ASSERT_TRUE(hero->flamethrower->object().active_self()) << "the aim switched it on";
  EXPECT_EQ(e->hits.size(), 0u) << "it burns from the next tick";
  tick();
  ASSERT_EQ(e->hits.size(), 1u) << "entering the cone burns at once";
  // Read from the component so that the wait follows its setting. With 0.25 s, for example, each
  // burn would take 16 frames and the wait would be 3 * 16 + 1 = 49 ticks.
  const float interval = hero->flamethrower->time_between_ticks_damage;
  // "More than" the interval: each tick comes one frame after it has passed.
  tick(3 * (static_cast<int>(interval * 60) + 1) + 1);
  // One hit on entry and three from the intervals that follow.
  EXPECT_EQ(e->hits.size(), 4u) << "then once per tick interval";
  engine::destroy(&e->object());
  GI::level.enemys.clear();
  tick(2);
  EXPECT_FALSE(hero->flamethrower->object().active_self()) << "nothing in sight: off";
}

TEST_F(AreaTest, FireCircleOrbsBurnWhatTheySweepOnEntry) {
  // Goes through upgrade() because the circle is expected to be on at once, before any tick has
  // run.
  hero->upgrade(Upgrade::FIRE_CIRCLE);
  vorlash::PerkCircle* circle = hero->perk_circles[0];
  ASSERT_TRUE(circle->object().active_self());
  // A target on the orbit, hit once as an orb sweeps through it.
  engine::Vec3 centre = circle->transform().position();
  // Placed at the top of the orbit, at exactly the orbit's radius from the centre, so the orbs
  // pass through it and the centre does not.
  StandIn* e = enemy({centre.x, centre.y + circle->orbit}, 0.2f);
  tick(60);  // a quarter turn brings the first orb round
  ASSERT_GE(e->hits.size(), 1u);
  EXPECT_FLOAT_EQ(e->hits[0], GI::config.upgrade_fire_circle_percent * GI::config.base_damage);
  ASSERT_FALSE(e->added.empty());
  EXPECT_EQ(e->added[0], (std::pair<int32_t, float>{vorlash::BURN, 1.5f}));
  EXPECT_LE(e->hits.size(), 2u) << "one hit per orb passing, not one per tick";
  EXPECT_FALSE(hero->perk_circles[1]->object().active_self()) << "the other circles wait for their perks";
}

TEST_F(AreaTest, ShieldsTurnOnWithTheirPerkAndDwarfFormShrinksOnce) {
  EXPECT_FALSE(hero->rotating_shields->object().active_self());
  // Setting the count directly is enough for the shields: the hero's next tick sees it and
  // switches them on.
  hero->run_upgrades[Upgrade::ROTATING_SHIELDS] = 1;
  tick();
  ASSERT_TRUE(hero->rotating_shields->object().active_self());
  engine::Transform* shield = hero->rotating_shields->transform().child(0);
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->object().tag, "Shield");
  engine::Vec3 before = shield->position();
  tick(60);
  // After 60 ticks the shield has turned 45 degrees, a straight-line move of about 0.77 times its
  // distance from the hero.
  EXPECT_GT((shield->position() - before).length(), 0.5f) << "45 degrees a second about the hero";

  hero->upgrade(Upgrade::DWARF_FORM);
  EXPECT_EQ(hero->transform().local_scale(), (engine::Vec3{0.6f, 0.6f, 0.6f}));
  // Taking the perk again must leave the scale at 0.6; multiplying a second time would give 0.36.
  hero->upgrade(Upgrade::DWARF_FORM);
  EXPECT_EQ(hero->transform().local_scale(), (engine::Vec3{0.6f, 0.6f, 0.6f}));
}
