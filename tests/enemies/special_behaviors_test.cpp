// The special behaviours on the real templates: summoner, charger, healer, crawler, look-at,
// burrower, shockwave, jump-and-stomp, platform switcher and area caster.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/shockwave.hpp"
#include "enemies/telegraph.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "fx/visual_effects_player.hpp"
#include "game/world_services.hpp"
#include "tests/enemies/enemy_fixture.hpp"

using namespace vorlash;
using engine::Vec2;
using engine::Vec3;

namespace {

// The tests treat a tick as this many seconds and turn a time into ticks by dividing by it and
// truncating, so 0.5 s is about 30 ticks. The cast can lose a tick to float rounding, which is why
// the windows below stop well clear of the moment they wait for.
constexpr float kFrame = 1.f / 60;

// A world system that only records the enemies asked for.
struct SummonLog : WorldServices {
  // Kept by value. `time` is read from the same clock as Effect::time, so the two can be
  // subtracted to find how long a portal came before its summon.
  struct Summon {
    std::string name;
    Vec2 at;
    float time;
  };
  // The bare co_return makes this a coroutine that ends without spawning anything, which still
  // gives the caller the Routine it expects.
  engine::Routine spawn_addressable(std::string, Vec3) override { co_return; }
  void start_spawn_addressable_routine(std::string, Vec3) override {}
  void prefetch_addr_routine(std::string, engine::AssetKind) override {}
  // Nothing is created here, so a summon never changes how many enemies the room holds. A test
  // that counts towards a summon limit therefore depends just on the enemies it placed itself.
  void spawn_enemy_routine(std::string name, Vec2 at, Vec2) override {
    summons.push_back({std::move(name), at, static_cast<float>(engine::Time::time())});
  }
  void schedule_enemy_rise(std::string, Vec2, float) override {}
  void spawn_bones_routine(std::string, Vec3, float) override {}
  void play_world() override {}
  bool advance_current_level() override { return false; }
  std::vector<Summon> summons;
};

// A copy of what the look showed when it started, so it can still be read after the effect has
// gone back to the pool. `scale` holds the look's radius.
struct Effect {
  std::string name;
  Vec3 at;
  float scale;
  float time;
};

// Notes every effect the effects player starts, at the end of the tick it starts in.
class EffectWatch : public engine::Component {
 public:
  // Borrowed from the fixture and used without a null check, so it has to be set before the first
  // tick. SetUp does this in the same statement that adds the component.
  std::vector<Effect>* out = nullptr;
  // An effect counts as new when its start time equals the current time exactly, so it is noted in
  // one tick and not again while it plays. A look reused from the pool gets a new entry because
  // its start time changes. An effect that starts and ends before this late pass leaves no entry.
  void late_update() override {
    float now = static_cast<float>(engine::Time::time());
    engine::World::current().for_each_component<EffectLook>([&](EffectLook& e) {
      if (!e.in_pool && e.recipe && e.start_time == now && e.object().active_self())
        out->push_back({std::string(e.recipe->name), e.transform().position(), e.radius, now});
    });
  }
};

class BehaviorTest : public EnemyTest {
 protected:
  // Several tests call TearDown and SetUp themselves between cases, on the same fixture object, so
  // the list has to be emptied here or one case would see the effects of the one before. The base
  // set-up comes first because the objects below are made in the world it prepares.
  void SetUp() override {
    EnemyTest::SetUp();
    effects.clear();
    engine::Object* o = engine::create_object("effects");
    o->add_component<VisualEffectsPlayer>();
    o->add_component<EffectWatch>()->out = &effects;
  }
  // The global is cleared before the base tears down, so that a log made for one test or case is
  // not still the world system in the next.
  void TearDown() override {
    GI::world_system = nullptr;
    EnemyTest::TearDown();
  }
  // Call this before the summoner's first tick, since its first summon already comes on that
  // frame. A test that rebuilds the fixture would need a new log, because TearDown drops the old
  // one.
  SummonLog* summon_log() {
    auto* log = engine::create_object("ws")->add_component<SummonLog>();
    GI::world_system = log;
    return log;
  }
  // The copies stay in the order in which the effects started, which lets a test pair the first
  // portal with the summon it announces, and so on down the list.
  std::vector<Effect> effects_named(const std::string& name) const {
    std::vector<Effect> out;
    for (const Effect& e : effects)
      if (e.name == name) out.push_back(e);
    return out;
  }
  // Counts each wave the world visits, without asking whether its object is active, unlike the
  // effect watch above.
  int shockwaves() {
    int n = 0;
    engine::World::current().for_each_component<Shockwave>([&](Shockwave&) { ++n; });
    return n;
  }
  // Holds the hero where it is put, in the air or not, for `n` ticks.
  void hold_hero(Vec3 at, int n) {
    // The hero is put back before each tick, not after, so gravity or a push can move it by one
    // tick's worth at most. Once the loop ends nothing holds it and it falls or drifts again.
    for (int i = 0; i < n; ++i) {
      hero->put_back(at);
      tick();
    }
  }
  std::vector<Effect> effects;
};

// ---------------------------------------------------------------------------------------------
// Summoner

TEST_F(BehaviorTest, ASummonerSummonsOnItsFirstFrameThenAnnouncesEachWithAPortal) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  SummonLog* log = summon_log();
  std::vector<Vec2> points = {{-4, 0}, {4, 0}};
  Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [&](Enemy& d) {
    d.speed = 0;
    d.behaviors = {SUMMONER};
    d.summmoner_name_enemy = "e_spider";
    d.positions = points;
    d.time_between_invocation = 3;
    d.time_to_activate_portal = 1;
  });
  tick();
  ASSERT_EQ(log->summons.size(), 1u) << "the first summon comes on the first frame";
  EXPECT_EQ(log->summons[0].name, "e_spider");
  EXPECT_TRUE(effects_named("summon_portal").empty()) << "the first summon has no portal";
  // Summons fall at about 0, 3 and 6 s, and portals one second before the later two, at about 2
  // and 5 s. Stopping at 7.2 s gives three summons and two portals; from 8 s on, the portal of a
  // fourth summon would upset the count.
  tick(static_cast<int>(7.2f / kFrame));
  ASSERT_EQ(log->summons.size(), 3u);
  auto portals = effects_named("summon_portal");
  ASSERT_EQ(portals.size(), 2u);
  for (size_t i = 0; i < portals.size(); ++i) {
    // Shifted by one because the first summon has no portal: portal 0 announces summon 1, and
    // summon 0 serves as the start of the first period.
    const SummonLog::Summon& s = log->summons[i + 1];
    EXPECT_NEAR(s.time - portals[i].time, 1.f, 2 * kFrame) << "announced a second ahead";
    // The counter is checked before it is counted down, so a period is a frame longer.
    EXPECT_NEAR(s.time - log->summons[i].time, 3.f, 3 * kFrame);
    EXPECT_FLOAT_EQ(portals[i].at.x, s.at.x) << "at the point of the summon it announces";
    EXPECT_FLOAT_EQ(portals[i].at.y, s.at.y);
    EXPECT_FLOAT_EQ(portals[i].scale, 2) << "double size";
  }
  for (const SummonLog::Summon& s : log->summons)
    EXPECT_TRUE((s.at.x == -4 || s.at.x == 4) && s.at.y == 0) << s.at.x << ", " << s.at.y;
  // Frozen, it stops counting.
  e->is_freeze = true;
  size_t before = log->summons.size();
  // Four seconds is longer than the three-second period, so a summoner that went on counting would
  // have added a summon by now.
  tick(static_cast<int>(4 / kFrame));
  EXPECT_EQ(log->summons.size(), before);
}

TEST_F(BehaviorTest, ASummonerThatCannotSummonLogsOnceAndStops) {
  struct Case {
    const char* what;
    std::string name;
    std::vector<Vec2> positions;
  };
  const Case cases[] = {{"unknown kind", "e_no_such_kind", {{1, 0}}}, {"no positions", "e_spider", {}}};
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  SummonLog* log = summon_log();
  for (const Case& c : cases) {
    // A new capture for each case, so the count below covers this summoner's messages and not
    // those of the case before.
    engine::LogCapture capture;
    Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [&](Enemy& d) {
      d.speed = 0;
      d.behaviors = {SUMMONER};
      d.summmoner_name_enemy = c.name;
      d.positions = c.positions;
      d.time_between_invocation = 0.5f;
      d.time_to_activate_portal = 0.2f;
    });
    // Two seconds hold about four intervals of 0.5 s. A summoner that kept trying would log
    // several times, so a count of one shows that it gave up after the first failure.
    tick(120);
    EXPECT_EQ(capture.count_of("stops summoning"), 1u) << c.what;
    EXPECT_TRUE(log->summons.empty()) << c.what;
    EXPECT_TRUE(effects_named("summon_portal").empty()) << c.what;
    EXPECT_TRUE(e->is_alive()) << c.what;
    // This loop keeps one fixture for both cases, so the summoner is removed and a tick run before
    // the next is placed. Otherwise the old one would still stand in the room.
    engine::destroy(&e->object());
    tick();
  }
}

TEST_F(BehaviorTest, ASummonerHoldsOffWhileTheRoomHoldsItsLimitOfTheSummonedKind) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  SummonLog* log = summon_log();
  Enemy* already = enemy("e_spider", {6, 0.02f, 0}, [](Enemy& d) { d.speed = 0; });
  // The summoner is a wolf so that it does not count towards its own limit: the one spider in the
  // room is the one placed above.
  enemy("e_forest_wolf", {0, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0;
    d.behaviors = {SUMMONER};
    d.summmoner_name_enemy = "e_spider";
    d.positions = {{3, 0}};
    d.summon_limit = 1;
    d.time_between_invocation = 2;
    d.time_to_activate_portal = 1;
  });
  // Long enough to pass the first frame and the summons due at about 2 and 4 s, so holding back is
  // tested on repeated turns and not just on the opening one.
  tick(static_cast<int>(4.5f / kFrame));
  EXPECT_TRUE(log->summons.empty()) << "one spider is its limit";
  EXPECT_TRUE(effects_named("summon_portal").empty()) << "no portal for a summon held back";
  already->take_damage(1e9f, false);
  // The log makes no spider, so from here on the room stays below its limit and summons would keep
  // coming. A window of one period leaves time for a single summon and its portal.
  tick(static_cast<int>(2 / kFrame));
  EXPECT_EQ(log->summons.size(), 1u);
  EXPECT_EQ(effects_named("summon_portal").size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Charger

TEST_F(BehaviorTest, AWalkingChargerNeedsSightAFlyingOneOnlyRange) {
  struct Case {
    const char* what;
    bool flying;
    bool wall;
    bool charges;
  };
  const Case cases[] = {{"walker, open floor", false, false, true},
                        {"walker, wall between", false, true, false},
                        {"flyer, wall between", true, true, true},
                        {"walker, hero behind it", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so the first pass throws away an unused room. The
    // framework's own TearDown closes the room of the last case. Each case thus starts without the
    // walls, enemies and effects of the one before.
    TearDown();
    SetUp();
    ground_floor();
    // A wall centred on x 3, one wide and four high, covers x 2.5 to 3.5 and y -1 to 3. That puts
    // it across the line between the charger at 0 and the hero at 6.
    if (c.wall) ground({3, 1}, {1, 4}, "Ground");
    // The label decides where the hero stands, so rewording a case can change what it tests. The
    // word "behind" puts the hero at -6, at the charger's back; otherwise it stands at 6. Both are
    // within the range of 9.
    bool behind = std::string(c.what).find("behind") != std::string::npos;
    spawn({behind ? -6.f : 6.f, 0.02f, 0});
    hero_untouchable();
    Enemy* e = enemy("e_forest_wolf", {0, 0.02f, 0}, [&](Enemy& d) {
      d.speed = 0;
      d.behaviors = {CHARGER};
      d.distance_charger = 9;
      d.time_to_charger = 0.5f;
      d.time_between_charger = 3;
      if (c.flying) {
        d.is_flying = true;
        d.type_movement = Movement_Type::KEEP_DISTANCE;
      }
    });
    bool wound_up = false;
    // A second and a half covers the 0.5 s wind-up and the dash but not the 3 s cool-down after
    // it. The wind-up is over by the end, so it is remembered as it passes, while the cool-down
    // counter can still be read above zero.
    for (int i = 0; i < 90; ++i) {
      tick();
      wound_up = wound_up || e->in_charge;
    }
    EXPECT_EQ(wound_up, c.charges);
    EXPECT_EQ(e->between_charger_count > 0, c.charges) << "a released dash starts the cool-down";
  }
}

TEST_F(BehaviorTest, AChargerDashesAtWhereTheHeroStoodWhenItBeganEvenWhenTheDecoySetItOff) {
  ground_floor();
  spawn({-6, 0.02f, 0});  // behind the charger
  hero_untouchable();
  ASSERT_TRUE(settle());
  // Without the upgrade and the tick after the decoy appears, the hero may not report a decoy, and
  // the charge below would have nothing ahead to set it off. DummyIsActive is asserted for that
  // reason.
  hero->run_upgrades[Upgrade::DUMMY] = 2;
  engine::Object* decoy = engine::AssetStore::instance().instantiate_now("e_dummy", {4, 0, 0});
  ASSERT_NE(decoy, nullptr);
  tick();
  ASSERT_TRUE(hero->DummyIsActive);
  Enemy* e = enemy("e_forest_wolf", {0, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0;
    d.behaviors = {CHARGER};
    d.distance_charger = 9;
    d.time_to_charger = 0.5f;
    d.time_between_charger = 3;
  });
  for (int i = 0; i < 30 && !e->in_charge; ++i) tick();
  ASSERT_TRUE(e->in_charge) << "the decoy ahead sets it off";
  Vec3 at = e->transform().position();
  Vec3 aim = e->target_pos_charger;
  // The hero stands at -6 and the aim overshoots on the far side from the charger, so -6 - 2.5 =
  // -8.5. Had the decoy at 4 been the aim, the value would be positive.
  EXPECT_NEAR(aim.x, hero->position().x - 2.5f, 0.05f) << "the hero's spot, 2.5 beyond";
  EXPECT_FLOAT_EQ(aim.y, at.y) << "at its own height";
  EXPECT_EQ(e->target_transform.get(), &hero->object());
  // The new spot is on the charger's other side, so an aim worked out again at release would turn
  // the dash right. A strongly negative dp.x after the wind-up can only come from the old aim.
  hero->put_back({8, 0.02f, 0});  // the hero moves past it during the wind-up
  while (e->in_charge) tick();
  EXPECT_FLOAT_EQ(e->target_pos_charger.x, aim.x) << "fixed when the wind-up began";
  EXPECT_LT(e->dp.x, -50) << "the dash goes where the hero was";
}

// ---------------------------------------------------------------------------------------------
// Healer

TEST_F(BehaviorTest, AHealerHealsTheNearestWoundedAllyElseTheFirstInTheList) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  auto still = [](Enemy& d) { d.speed = 0; };
  Enemy* healer = enemy("e_graveyard_priest", {0, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0;
    d.heal_amount = 20;
    d.time_between_heal = 0.5f;
  });
  // The order of creation matters: this unhurt spider is made first among the allies, so it is the
  // one expected when nobody is wounded. It is also the nearest, so the first half shows that a
  // wound counts before distance.
  Enemy* full = enemy("e_spider", {1, 0.02f, 0}, still);
  Enemy* far_hurt = enemy("e_spider", {9, 0.02f, 0}, still);
  Enemy* near_hurt = enemy("e_spider", {3, 0.02f, 0}, still);
  tick();
  far_hurt->health = 50;
  near_hurt->health = 50;
  // With a heal every 0.5 s, 0.6 s leaves room for one: 50 + 20 = 70 on the spider at 3, and
  // nothing for the one at 9. The second window, up to about 1.2 s, adds one more heal, which
  // makes two effects in all.
  tick(static_cast<int>(0.6f / kFrame));
  EXPECT_EQ(healer->allie_target.get(), &near_hurt->object());
  EXPECT_FLOAT_EQ(near_hurt->health, 70);
  EXPECT_FLOAT_EQ(far_hurt->health, 50);
  auto heals = effects_named("priest_heal");
  ASSERT_EQ(heals.size(), 1u);
  EXPECT_FLOAT_EQ(heals[0].at.x, near_hurt->transform().position().x);

  // All at full health: the first of the list, the heal capped.
  far_hurt->health = far_hurt->max_health;
  near_hurt->health = near_hurt->max_health;
  tick(static_cast<int>(0.6f / kFrame));
  EXPECT_EQ(healer->allie_target.get(), &full->object());
  EXPECT_FLOAT_EQ(full->health, full->max_health);
  EXPECT_EQ(effects_named("priest_heal").size(), 2u);
}

TEST_F(BehaviorTest, AFollowerGoesToTheAllyItHeals) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  Enemy* healer = enemy("e_graveyard_priest", {0, 3, 0}, [](Enemy& d) {
    d.is_flying = true;
    d.speed = 2;
    d.offset = {0, 2, 0};
  });
  Enemy* ally = enemy("e_spider", {6, 0.02f, 0}, [](Enemy& d) { d.speed = 0; });
  // The healer flies from (0, 3) to about (6, 2), roughly 6.1 units, which takes just over 3 s at
  // speed 2. The spot it makes for is the ally's position plus its own offset, so the offset is
  // part of the distance measured below.
  tick(static_cast<int>(5 / kFrame));
  Vec3 to = ally->transform().position() + Vec3{0, 2, 0} - healer->transform().position();
  EXPECT_LT(std::hypot(to.x, to.y), 0.5f);
}

TEST_F(BehaviorTest, FollowersNeverFollowEachOtherOutOfTheRoom) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  auto flying = [](Enemy& d) {
    d.is_flying = true;
    d.speed = 2;
    d.offset = {0, 2, 0};
  };
  Enemy* a = enemy("e_graveyard_priest", {0, 3, 0}, flying);
  Enemy* b = enemy("e_graveyard_priest", {2, 3, 0}, flying);
  b->health = b->max_health / 2;  // wounded: the one a healer would pick first
  // With an offset of two above its target, each priest would rise to get over the other, without
  // end. Five seconds at speed 2 would carry a climbing pair far above the limit of 4, while one
  // that stays put remains near its start at 3.
  tick(static_cast<int>(5 / kFrame));
  EXPECT_EQ(a->allie_target.get(), nullptr);
  EXPECT_EQ(b->allie_target.get(), nullptr);
  EXPECT_LT(a->transform().position().y, 4.f) << "two followers after each other climb for ever";
  Enemy* ally = enemy("e_spider", {6, 0.02f, 0}, [](Enemy& d) { d.speed = 0; });
  tick(static_cast<int>(0.1f / kFrame));
  EXPECT_EQ(a->allie_target.get(), &ally->object());
  EXPECT_EQ(b->allie_target.get(), &ally->object());
}

// ---------------------------------------------------------------------------------------------
// Zero gravity

TEST_F(BehaviorTest, AZeroGravityFlierHangsUnderACeilingOrAtTheTopOfAnOpenRoom) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  ground({6, 6.5f}, {4, 1}, "Ground");  // a ceiling from y 6 up, over x 4..8
  // The rectangle is given by its lower-left and upper-right corners, so the room's top is at y
  // 12. The flier in the open has no ceiling to stop it and is held 1.5 below that, at 10.5.
  GI::level.extent = engine::Rect{{-10, -2}, {10, 12}};
  auto zero_g = [](Enemy& d) {
    d.type_movement = Movement_Type::ZERO_G;
    d.speed = 0;
  };
  Enemy* open = enemy("e_dungeon_flairy", {-4, 1, 0}, zero_g);
  Enemy* roofed = enemy("e_dungeon_flairy", {6, 1, 0}, zero_g);
  tick(static_cast<int>(8 / kFrame));
  EXPECT_NEAR(open->transform().position().y, 12 - 1.5f, 0.05f) << "held at the room's top, not gone";
  EXPECT_LT(roofed->transform().position().y, 6.f) << "under its ceiling";
  EXPECT_GT(roofed->transform().position().y, 4.f);
}

// ---------------------------------------------------------------------------------------------
// Crawler

// Placed with its feet on the floor like every ground kind, a crawler crawls along it, up and
// over a block in its way and on, instead of turning in place where it was put.
TEST_F(BehaviorTest, ACrawlerPlacedOnTheFloorCrawlsAlongItAndOverABlock) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  ground({4, 0.5f}, {2, 1}, "Ground");  // a block 1 high over x 3..5
  Enemy* crawler = enemy("e_frost_metalon", {0, 0, 0}, [](Enemy& d) { d.speed = 1.5f; });
  float highest = -1, farthest = 0;
  // Eight seconds at 1.5 is about 12 units of crawling. Reaching x 5.5 over the block takes about
  // 7.5: three along the floor, one up, two across, one down and half a unit on. The height is
  // checked on each tick, as a brief dip into the floor would not show at the end.
  for (int i = 0; i < static_cast<int>(8 / kFrame); ++i) {
    tick();
    Vec3 at = crawler->transform().position();
    highest = std::max(highest, at.y);
    farthest = std::max(farthest, at.x);
    ASSERT_GT(at.y, -0.05f) << "never into the floor, tick " << i;
  }
  EXPECT_GT(highest, 1.f) << "it climbed onto the block";
  EXPECT_GT(farthest, 5.5f) << "and went on past it";
}

// Between the room's walls the crawler goes up a wall to its top and back down, and on to the
// other wall, and never over a wall out of the room.
TEST_F(BehaviorTest, ACrawlerTurnsBackAtTheTopOfTheRoomsWallsInsteadOfLeavingTheRoom) {
  floor(30, "Ground");
  // Each wall is one wide and ten high, so its inner face is at x 15 or -15 and its top at y 10.
  // The extent below ends at that same height, so a crawler that went over the top would leave the
  // rectangle.
  for (float side : {-15.5f, 15.5f}) ground({side, 5}, {1, 10}, "Ground");
  GI::level.extent = engine::Rect{{-16, -2}, {16, 10}};
  spawn({-12, 0.02f, 0});
  hero_untouchable();
  Enemy* crawler = enemy("e_frost_metalon", {0, 0, 0}, [](Enemy& d) { d.speed = 1.5f; });
  float left = 0, right = 0, highest = 0;
  // At 1.5 this is about 135 units of path. Crossing from the middle to one wall, going up and
  // down it and then crossing to the other takes about 15 + 10 + 10 + 30 = 65, so both sides are
  // reached with time to spare.
  for (int i = 0; i < static_cast<int>(90 / kFrame); ++i) {
    tick();
    Vec3 at = crawler->transform().position();
    ASSERT_TRUE(GI::level.extent->contains({at.x, at.y})) << "out of the room at (" << at.x << ", " << at.y << ")";
    left = std::min(left, at.x);
    right = std::max(right, at.x);
    highest = std::max(highest, at.y);
  }
  EXPECT_GT(highest, 9.f) << "it climbed a wall";
  EXPECT_GT(right, 14.f);
  EXPECT_LT(left, -14.f) << "and came back down to cross to the other";
}

// ---------------------------------------------------------------------------------------------
// Look-at

TEST_F(BehaviorTest, ALookAtEnemyFacesItsTargetOutsideAOneUnitDeadZone) {
  struct Case {
    float hero_x;
    int32_t start, facing;
  };
  // The first two start facing away and must turn. The last two also start facing away, but within
  // one unit, and must keep that facing. With the hero 3 up, the full distance at x 0.8 is about
  // 3.1, so the dead zone is measured along x alone.
  const Case cases[] = {{-5, 1, -1}, {5, -1, 1}, {0.8f, -1, -1}, {-0.8f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero_x);
    TearDown();
    SetUp();
    ground_floor();
    spawn({c.hero_x, 3, 0});
    hero_untouchable();
    Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [&](Enemy& d) {
      d.speed = 0;
      d.behaviors = {LOOK_AT};
      d.is_right = c.start;
    });
    hold_hero({c.hero_x, 3, 0}, 2);
    EXPECT_EQ(e->is_right, c.facing);
    if (std::fabs(c.hero_x) > 1) {
      // A negative z scale goes with facing right, so the sign of the picture is compared with the
      // opposite sign of the facing.
      EXPECT_EQ(e->gfx->local_scale().z<0, c.facing> 0) << "the picture turns too";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Burrower

TEST_F(BehaviorTest, ABurrowerStaysUnderWhileNoGroundLiesBelowTheHero) {
  ground({0, -1}, {20, 2}, "Ground");  // a floor from x -10 to 10
  spawn({-6, 0.02f, 0});
  hero_untouchable();
  Enemy* e = enemy("e_dungeon_snake", {0, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0;
    d.behaviors = {BURROWER};
    d.time_between_burrower = 5;
    d.time_in_burrower = 0.5f;
  });
  float picture_y = e->gfx->local_position().y;
  // At x 30 the hero is past the floor's end at 10, so no ground lies below it, and it has to be
  // held up or it would fall. This wait and the next add up to 5.1 s, which brackets the 5 s
  // interval.
  hold_hero({30, 2, 0}, static_cast<int>(4.9f / kFrame));
  ASSERT_FALSE(e->in_burrower) << "the fight opens above ground: the first dive waits a whole interval";
  hold_hero({30, 2, 0}, static_cast<int>(0.2f / kFrame));
  ASSERT_TRUE(e->in_burrower) << "it dives once the interval is up";
  EXPECT_LT(e->gfx->local_position().y, picture_y - 0.2f) << "the picture sinks";
  // Two seconds is four times the 0.5 s it is set to stay under, so what keeps it below is the
  // missing ground and not its timer.
  hold_hero({30, 2, 0}, static_cast<int>(2 / kFrame));
  EXPECT_TRUE(e->in_burrower) << "no ground under the hero: it waits below";
  TelegraphMark* mark = e->telegraph();
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->showing());
  hold_hero({4, 0.02f, 0}, 3);
  EXPECT_TRUE(e->in_burrower) << "the spot is shown first";
  EXPECT_TRUE(mark->showing());
  EXPECT_NEAR(mark->transform().position().x, 4, 0.05f);
  // The hero steps off the marked spot: it comes up where it was marked.
  int ticks_up = 0;
  // The hero is held one tick at a time so that the ticks can be counted. The three ticks spent at
  // x 4 already used a little of the warning, which the tolerance of 0.1 s covers.
  for (; ticks_up < 120 && e->in_burrower; ++ticks_up) hold_hero({7, 0.02f, 0}, 1);
  EXPECT_FALSE(e->in_burrower);
  EXPECT_NEAR(ticks_up * kFrame, 0.75f, 0.1f) << "three quarters of a second of warning";
  EXPECT_NEAR(e->transform().position().x, 4, 0.05f) << "up at the marked spot";
  EXPECT_NEAR(e->transform().position().y, 0, 0.05f) << "standing on the floor";
  EXPECT_FLOAT_EQ(e->gfx->local_position().y, picture_y);
}

// ---------------------------------------------------------------------------------------------
// Shockwave

TEST_F(BehaviorTest, AShockwaveGoesOutThroughGroundWhileTheHeroIsAlongItsFacing) {
  struct Case {
    const char* what;
    float hero_x;
    bool wall;
    int waves;
  };
  // The wall covers x 3.5 to 4.5, between the enemy and the hero at 8, and the wave is still
  // expected: it needs the hero on the side the enemy faces, not a clear line to it. Half a second
  // is far below the 5 s interval, so one wave is the most that can start.
  const Case cases[] = {{"in front behind a wall", 8, true, 1}, {"behind it", -8, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ground_floor();
    if (c.wall) ground({4, 1}, {1, 4}, "Ground");
    spawn({c.hero_x, 0.02f, 0});
    hero_untouchable();
    enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) {
      d.speed = 0;
      d.behaviors = {SHOCKWAVE};
      d.time_between_shockwave = 5;
    });
    tick(30);
    EXPECT_EQ(shockwaves(), c.waves);
  }
}

TEST_F(BehaviorTest, AShockwaveStartsJustAboveTheFloorAndRuns) {
  ground_floor();
  spawn({7, 0.02f, 0});
  ASSERT_TRUE(settle());
  // Unlike in the test above, the hero is left open to damage, because the last check needs its
  // health to fall. The starting value is taken once it has settled.
  float full = hero->health;
  Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0;
    d.behaviors = {SHOCKWAVE};
    d.time_between_shockwave = 50;
  });
  tick();
  // Sunk into the floor, as a landing or a push can leave it.
  e->transform().set_position({0, -0.4f, 0});
  // A zero counter lets a wave go out at once in spite of the 50 s interval, while the enemy is
  // still sunk 0.4 into the floor. The wave must start at y 0.05, measured from the floor and not
  // from the enemy.
  e->counter_shockwave = 0;
  Shockwave* wave = nullptr;
  for (int i = 0; i < 3 && !wave; ++i) {
    tick();
    engine::World::current().for_each_component<Shockwave>([&](Shockwave& s) { wave = &s; });
  }
  ASSERT_NE(wave, nullptr);
  EXPECT_NEAR(wave->spawnPoint.y, 0.05f, 0.02f);
  tick(30);
  EXPECT_TRUE(wave->object().active_self()) << "it runs along the floor";
  EXPECT_GT(wave->transform().position().x, 2);
  tick(static_cast<int>(2.5f / kFrame));
  EXPECT_LT(hero->health, full) << "and reaches the hero";
}

// ---------------------------------------------------------------------------------------------
// Jump and stomp

TEST_F(BehaviorTest, AJumpLandsOnTheGroundUnderItsTargetEvenPastTheEndOfItsArc) {
  struct Case {
    const char* what;
    const char* kind;
    float speed_jump;
    float hero_y;
  };
  // A walker sees the hero a little off the floor along its facing.
  const Case cases[] = {{"hero in the air", "e_spider_queen", 1.2f, 0.45f},
                        {"a step past t = 1", "e_spider", 200, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ground_floor();
    spawn({6, c.hero_y, 0});
    hero_untouchable();
    Enemy* e = enemy(c.kind, {0, 0.02f, 0}, [&](Enemy& d) {
      d.speed = 0;
      d.behaviors = {JUMP_STOMP};
      d.speed_jump = c.speed_jump;
      d.time_between_jumps = 50;
      d.radius_stomp = 2;
      d.damage_stomp = 100;
    });
    // A landing starts the wait for the next jump (a fast one starts and lands in one tick).
    auto jumped = [&] { return e->in_jump || e->counter_jump > 0; };
    // The hero is held at its height throughout, since one left alone at 0.45 would fall and the
    // landing on the floor would prove nothing. The loop ends when a jump has begun and is over,
    // or gives up after 300 ticks.
    for (int i = 0; i < 300 && !(jumped() && !e->in_jump); ++i) hold_hero({6, c.hero_y, 0}, 1);
    ASSERT_TRUE(jumped());
    EXPECT_FALSE(e->in_jump) << "it landed";
    // The arc's progress has to be back at zero, or the next jump would begin part of the way
    // through.
    EXPECT_FLOAT_EQ(e->t, 0);
    EXPECT_NEAR(e->transform().position().x, 6, 1.01f);
    EXPECT_NEAR(e->transform().position().y, 0, 0.05f) << "on the floor, not in the air";
    // Half a second more shows that the landing holds and the enemy does not sink or drop
    // afterwards.
    tick(30);
    EXPECT_NEAR(e->transform().position().y, 0, 0.05f);
  }
}

TEST_F(BehaviorTest, AStompHurtsTheHeroWithinItsRadiusOfTheLanding) {
  struct Case {
    float hero_moves_to;
    bool hurts;
  };
  // The landing is aimed at 6 with a radius of 2. At 7.5 the hero is 1.5 away and is hurt. At 10
  // it is 4 away, still outside even if the enemy lands a unit closer.
  for (const Case& c : {Case{7.5f, true}, Case{10, false}}) {
    SCOPED_TRACE(c.hero_moves_to);
    TearDown();
    SetUp();
    ground_floor();
    spawn({6, 0.02f, 0});
    ASSERT_TRUE(settle());
    float full = hero->health;
    Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [&](Enemy& d) {
      d.speed = 0;
      d.behaviors = {JUMP_STOMP};
      d.speed_jump = 1.2f;
      d.time_between_jumps = 50;
      d.radius_stomp = 2;
      d.damage_stomp = 30;
      d.distance_to_collision = 0;  // only the stomp hurts
    });
    for (int i = 0; i < 10 && !e->in_jump; ++i) tick();
    ASSERT_TRUE(e->in_jump);
    TelegraphMark* mark = e->telegraph();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->showing()) << "the landing is shown while it is in the air";
    EXPECT_NEAR(mark->transform().position().x, 6, 0.05f);
    hero->put_back({c.hero_moves_to, 0.02f, 0});  // the landing point stays where the hero was
    int air_ticks = 0;
    for (; air_ticks < 300 && e->in_jump; ++air_ticks) {
      tick();
      // The mark has to show on each tick that ends in the air. The tick of the landing is let
      // off, since by then the mark may already be hidden.
      EXPECT_TRUE(!e->in_jump || mark->showing());
    }
    EXPECT_FALSE(e->in_jump);
    EXPECT_FALSE(mark->showing());
    EXPECT_GT(air_ticks, 60) << "more than a second to step out";
    EXPECT_NEAR(e->transform().position().x, 6, 1.01f);
    EXPECT_EQ(hero->health < full, c.hurts);
  }
}

TEST_F(BehaviorTest, AnEnragedEnemyStaysReddenedBetweenFlashes) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  Enemy* e = enemy(
      "e_spider", {0, 0.02f, 0},
      [](Enemy& d) {
        d.speed = 0;
        d.behaviors = {ENRAGE};
        d.speed_inc = 1;
      },
      1000);
  tick();
  // From 1000 health this leaves 600, above half, and the second hit of 200 leaves 400, below it.
  // The 60 ticks after each hit let its flash fade, so the tint read is the resting one.
  e->take_damage(400, false);
  tick(60);
  EXPECT_EQ(e->m_material->tint, engine::Color::white()) << "not yet at half health";
  EXPECT_FLOAT_EQ(e->get_speed(), 0);
  e->take_damage(200, false);
  tick(60);
  EXPECT_TRUE(e->enraged());
  EXPECT_EQ(e->m_material->tint, e->rest_tint());
  // Without this, the comparison before it would also pass if the resting tint stayed white and
  // rage showed no colour at all.
  EXPECT_NE(e->rest_tint(), engine::Color::white());
  EXPECT_FLOAT_EQ(e->get_speed(), 1);
}

// A boss under fire blinks red all the time; the colour of a charge's wind-up must come back
// between the blinks, and stay apart from the enraged colour of a second phase.
TEST_F(BehaviorTest, AChargesWindUpStaysLitThroughTheBlinksOfHitsAndApartFromTheEnragedColour) {
  ground_floor();
  spawn({-40, 0.02f, 0});  // behind the walker, which faces right, until it is enraged
  hero_untouchable();
  Enemy* e = enemy(
      "e_forest_wolf", {0, 0.02f, 0},
      [](Enemy& d) {
        d.speed = 0;
        d.behaviors = {CHARGER, ENRAGE};
        d.distance_charger = 9;
        d.time_to_charger = 2;
        d.time_between_charger = 3;
      },
      1000);
  tick();
  e->take_damage(600, false);
  tick(40);
  ASSERT_TRUE(e->enraged());
  ASSERT_FALSE(e->in_charge);
  // Read 40 ticks after the hit that left 400 of 1000 health, so it is the steady enraged colour
  // and not the blink of that hit.
  const engine::Color enraged = e->m_material->tint;
  // Five units ahead is within the charger's range of 9. Until now the hero was 40 behind, which
  // kept a charge from starting while the enraged colour was read.
  hero->put_back({5, 0.02f, 0});
  for (int i = 0; i < 120 && !e->in_charge; ++i) tick();
  ASSERT_TRUE(e->in_charge);
  const engine::Color lit = e->m_material->tint;
  EXPECT_NE(lit, enraged);
  e->take_damage(1, false);
  tick();
  EXPECT_NE(e->m_material->tint, lit) << "the hit blinks";
  // The blink tick and these 35 come to about 0.6 s, well inside the 2 s wind-up, so the charge
  // colour is compared while the charge is still on.
  tick(35);
  ASSERT_TRUE(e->in_charge) << "still winding up after the blink";
  EXPECT_EQ(e->m_material->tint, lit) << "lit again once the blink is over";
}

// ---------------------------------------------------------------------------------------------
// Platform switcher

class PlatformSwitchTest : public BehaviorTest {
 protected:
  // The speed of 0.3 is low on purpose of the layout: over the 6 s or so of the longest test it
  // walks under 2 units, and so stays beneath a platform that reaches 6 to each side.
  Enemy* switcher(Vec3 at) {
    return enemy("e_spider", at, [](Enemy& d) {
      d.speed = 0.3f;
      d.behaviors = {UP_DOWN_PLATFORM};
      d.can_up_platforms = true;
      d.can_down_platforms = true;
      d.time_between_switch_platform = 3;
    });
  }
  // Passing through a platform works by telling the physics world to ignore this pair of
  // colliders, so the flag shows whether a crossing is under way and whether it was undone
  // afterwards.
  bool ignored(Enemy* e, engine::Collider* c) {
    return engine::Physics::world().is_collision_ignored(e->m_collider->id(), c->id());
  }
};

TEST_F(PlatformSwitchTest, ItJumpsUpThroughAPlatformThenDropsBackThroughIt) {
  ground_floor();
  engine::Collider* above = platform(0, 2, 12);  // top at 2.15
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  Enemy* e = switcher({0, 0.02f, 0});
  tick();
  ASSERT_EQ(e->current_platform.get(), above);
  // True while the crossing goes up and false when it drops. The loop further down uses this to
  // tell the second crossing from the first, as both name the same platform.
  EXPECT_TRUE(e->check_upper);
  EXPECT_TRUE(ignored(e, above));
  tick(60);
  EXPECT_EQ(e->current_platform.get(), nullptr) << "the crossing ended above it";
  EXPECT_FALSE(ignored(e, above));
  tick(20);
  EXPECT_NEAR(e->transform().position().y, 2.15f, 0.1f) << "it stands on the platform";
  // After the cool-down the same platform is under it: it drops through.
  bool dropped = false;
  // Four seconds, to outlast the 3 s cool-down between switches.
  for (int i = 0; i < 240 && !dropped; ++i) {
    tick();
    dropped = e->current_platform.get() == above && !e->check_upper;
  }
  ASSERT_TRUE(dropped);
  tick(60);
  EXPECT_EQ(e->current_platform.get(), nullptr);
  EXPECT_NEAR(e->transform().position().y, 0, 0.1f) << "back on the floor";
}

TEST_F(PlatformSwitchTest, ItLooksOnlyWithinTheRoomAndSkipsPlatformsItCannotUse) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  hero_untouchable();
  // Above the room's top: not a platform of this room.
  engine::Collider* outside = platform(0, 2.5f, 12);
  GI::level.extent = engine::Rect{{-20, -2}, {20, 2}};
  Enemy* e = switcher({0, 0.02f, 0});
  float x0 = e->transform().position().x;
  bool crossed = false;
  for (int i = 0; i < 90; ++i) {
    tick();
    crossed = crossed || e->current_platform;
  }
  EXPECT_FALSE(crossed);
  EXPECT_FALSE(ignored(e, outside));
  EXPECT_NEAR(e->transform().position().y, 0, 0.05f);
  EXPECT_NE(e->transform().position().x, x0) << "it keeps walking";
  // The second half uses the same fixture, so the platform, the enemy and the room's limit are all
  // removed. With the limit left at y 2, the platform at 2.4 would be out of the room too.
  engine::destroy(&outside->object());
  engine::destroy(&e->object());
  GI::level.extent.reset();
  tick();

  // A platform it already passes through, then one it can stand on.
  engine::Collider* passed = platform(0, 1.5f, 12);
  engine::Collider* usable = platform(0, 2.4f, 12);
  Enemy* f = switcher({0, 0.02f, 0});
  // This has to come before the first tick, because the switcher picks its platform on that tick.
  // The ignored one is lower and would be met first, so choosing the other shows that it was
  // skipped.
  engine::Physics::ignore_collision(f->m_collider, passed, true);
  tick();
  EXPECT_EQ(f->current_platform.get(), usable);
  tick(90);
  EXPECT_EQ(f->current_platform.get(), nullptr);
  EXPECT_NEAR(f->transform().position().y, 2.55f, 0.1f) << "on the platform it could use";
}

// ---------------------------------------------------------------------------------------------
// Area caster

TEST_F(BehaviorTest, AnAreaCasterStrikesTheMarkedSpotOnlyWhileTheHeroIsInRange) {
  struct Case {
    const char* what;
    float moved_to;
    bool hurts;
  };
  // The mark is at -5 with a range of 2: a hero at -6.5 is 1.5 away and still struck, one at -9 is
  // 4 away and spared.
  const Case cases[] = {{"stays", -5, true}, {"steps 1.5 aside", -6.5f, true}, {"leaves the spot", -9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ground_floor();
    spawn({-5, 0.02f, 0});
    ASSERT_TRUE(settle());
    // Enough health to survive the strike, and a round start from which the loss can be read.
    hero->health = 10000;
    Enemy* e = enemy("e_spider", {5, 0.02f, 0}, [](Enemy& d) {
      d.speed = 0;
      d.behaviors = {AREA_CASTER};
      d.ac_cooldown_time = 1;
      d.ac_time_to_activate = 0.5f;
      d.ac_range = 2;
    });
    tick(static_cast<int>(0.9f / kFrame));
    EXPECT_FALSE(e->is_ac_enabled) << "the first mark comes after the cool-down";
    for (int i = 0; i < 20 && !e->is_ac_enabled; ++i) tick();
    ASSERT_TRUE(e->is_ac_enabled);
    EXPECT_NEAR(e->ac_target_position.x, -5, 0.05f);
    TelegraphMark* mark = e->telegraph();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->showing()) << "the spot is shown until the strike";
    EXPECT_NEAR(mark->transform().position().x, -5, 0.05f);
    EXPECT_FLOAT_EQ(mark->radius, 2);
    // 0.45 s ends just before the 0.5 s delay, and the 10 ticks after it carry on to about 0.62 s,
    // past the strike. The next mark needs another second of cool-down, so the caster is idle when
    // it is checked.
    hold_hero({c.moved_to, 0.02f, 0}, static_cast<int>(0.45f / kFrame));
    EXPECT_FLOAT_EQ(hero->health, 10000) << "nothing before the delay";
    hold_hero({c.moved_to, 0.02f, 0}, 10);
    EXPECT_FALSE(e->is_ac_enabled);
    EXPECT_FALSE(mark->showing());
    EXPECT_EQ(hero->health < 10000, c.hurts);
    if (c.hurts) {
      // defense() is used as the share of the hit that gets through, not as an amount taken off:
      // at 0.8, for example, the hero would lose 80.
      EXPECT_NEAR(hero->health, 10000 - 100 * hero->defense(), 0.01f);
    }
  }
}

}  // namespace
