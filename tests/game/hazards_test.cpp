// Hazards of a room acting on the real hero: spike traps, damage and condition zones, pits.
#include <vector>

#include "enemies/enemy_templates.hpp"
#include "enemies/environment_object.hpp"
#include "engine/assets/asset_store.hpp"
#include "tests/game/player_fixture.hpp"

using vorlash::Environment_Object;
using vorlash::Spike_State;

namespace {

class HazardTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    engine::AssetStore::instance().clear();
    vorlash::register_enemy_templates();
  }
  void TearDown() override {
    HeroTest::TearDown();
    engine::AssetStore::instance().clear();
  }
  Environment_Object* place(const char* key, engine::Vec3 at) {
    engine::Object* o = engine::AssetStore::instance().instantiate_now(key, at);
    EXPECT_NE(o, nullptr) << key;
    return o ? o->get_component<Environment_Object>() : nullptr;
  }
  // A hero on the floor at x that no hit can kill and that recovers at once, so every hit the
  // hazard deals shows in its health.
  void stand_at(float x) {
    floor();
    spawn({x, 0.02f, 0});
    ASSERT_TRUE(settle());
    hero->time_to_recover = 0;
    hero->health = 1e6f;
  }
  // Ticks `n` frames and counts those in which the hero lost health.
  int hits_over(int n) {
    int hits = 0;
    for (int i = 0; i < n; ++i) {
      float before = hero->health;
      tick();
      if (hero->health < before) ++hits;
    }
    return hits;
  }
};

constexpr float kFrame = 1.f / 60;

TEST_F(HazardTest, SpikeTrapCyclesAndHurtsOnlyWhileUp) {
  stand_at(0);
  Environment_Object* spike = place("e_spike", {0, 0, 0});
  ASSERT_NE(spike, nullptr);
  ASSERT_TRUE(spike->movement);
  const float down = spike->times[0], ant = spike->times[1], up = spike->times[2];
  struct Change {
    Spike_State to;
    float at;
  };
  std::vector<Change> seen;
  Spike_State last = spike->state;
  int hits_while_not_up = 0, hits_while_up = 0;
  float lowest_rise = 0;
  for (int i = 1; i <= static_cast<int>((down + ant + up) * 2 / kFrame); ++i) {
    Spike_State before = spike->state;
    float health = hero->health;
    tick();
    if (hero->health < health) (before == Spike_State::UP ? hits_while_up : hits_while_not_up) += 1;
    if (spike->state != last) seen.push_back({spike->state, i * kFrame});
    last = spike->state;
    if (before == Spike_State::DOWN) lowest_rise = std::min(lowest_rise, spike->rise());
  }
  EXPECT_EQ(hits_while_not_up, 0);
  EXPECT_GT(hits_while_up, 10);
  EXPECT_NEAR(lowest_rise, -Environment_Object::kDownDepth, 1e-4f);
  ASSERT_GE(seen.size(), 4u);
  Spike_State order[] = {Spike_State::ANT, Spike_State::UP, Spike_State::DOWN, Spike_State::ANT};
  float when[] = {down, down + ant, down + ant + up, 2 * down + ant + up};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].to, order[i]) << i;
    EXPECT_NEAR(seen[i].at, when[i], 1.5f * kFrame) << i;
  }
}

TEST_F(HazardTest, SpikesOnAWallRiseAlongTheirOwnUp) {
  stand_at(-20);
  Environment_Object* spike = place("e_spike_90", {5, 3, 0});
  ASSERT_NE(spike, nullptr);
  tick(static_cast<int>((spike->times[0] + spike->times[1] + 0.3f) / kFrame));
  ASSERT_EQ(spike->state, Spike_State::UP);
  EXPECT_NEAR(spike->transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(spike->transform().position().y, 3, 1e-4f);
  // Back down: pulled into the wall to the right, at the same height.
  tick(static_cast<int>((spike->times[2] + 0.3f) / kFrame));
  EXPECT_NEAR(spike->transform().position().x, 5 + Environment_Object::kDownDepth, 1e-4f);
  EXPECT_NEAR(spike->transform().position().y, 3, 1e-4f);
}

TEST_F(HazardTest, StaticSpikesHurtOnEveryFrameTheHeroAllows) {
  stand_at(0);
  ASSERT_NE(place("e_spike_static", {0, 0, 0}), nullptr);
  EXPECT_GE(hits_over(60), 20);  // no recovery: nearly every frame
  hero->time_to_recover = 0.5f;
  tick(40);
  int spaced = hits_over(120);
  EXPECT_GE(spaced, 3);
  EXPECT_LE(spaced, 4);  // the hero's own recovery spaces the hits
}

TEST_F(HazardTest, DamageZoneRateAndTheDelayRestartingOnReEntry) {
  stand_at(-1.5f);
  Environment_Object* flame = place("e_fire_gargoyle", {0, 1, 0});
  ASSERT_NE(flame, nullptr);
  ASSERT_TRUE(flame->damage_per_sec);
  const float every = flame->time_to_damage;
  ASSERT_GT(every, 0.1f);
  // In the flame from the start: at once, then one hit per time_to_damage.
  float health = hero->health;
  tick();
  EXPECT_LT(hero->health, health);
  int frames = static_cast<int>(3 / kFrame);
  EXPECT_NEAR(hits_over(frames), 3 / every, 1);
  // Out of the flame for a while, then back: the next hit waits a full time_to_damage.
  hero->put_back({-6, 0.02f, 0});
  tick(30);
  hero->put_back({-1.5f, 0.02f, 0});
  int first = -1;
  for (int i = 0; i < static_cast<int>(2 * every / kFrame) && first < 0; ++i) {
    float before = hero->health;
    tick();
    if (hero->health < before) first = i;
  }
  ASSERT_GE(first, 0);
  EXPECT_NEAR(first * kFrame, every, 2 * kFrame);
}

TEST_F(HazardTest, WebSlowsForItsDurationAndTearsOnTouch) {
  stand_at(-5);
  Environment_Object* web = place("e_forest_web", {0, 0.8f, 0});
  ASSERT_NE(web, nullptr);
  ASSERT_EQ(web->conditions.size(), 1u);
  ASSERT_EQ(web->conditions[0], vorlash::SLOW);
  const float lasts = web->duration[0];
  tick();
  EXPECT_FALSE(hero->condition_active(vorlash::SLOW));
  hero->put_back({0, 0.02f, 0});
  tick();
  EXPECT_TRUE(hero->condition_active(vorlash::SLOW));
  EXPECT_FALSE(web->object().active_self());
  tick(static_cast<int>((lasts - 0.2f) / kFrame));
  EXPECT_TRUE(hero->condition_active(vorlash::SLOW));
  tick(static_cast<int>(0.4f / kFrame));
  EXPECT_FALSE(hero->condition_active(vorlash::SLOW));  // and the torn web gives no more
}

TEST_F(HazardTest, PitHurtsAndSendsTheHeroBackToTheRoomStart) {
  ground({-6, -1}, {9, 2});  // top at y = 0 from -10.5 to -1.5
  ground({6, -1}, {9, 2});   // and from 1.5 to 10.5
  vorlash::GI::player_start_pos = {-8, 0.02f, 0};
  spawn({-8, 0.02f, 0});
  ASSERT_TRUE(settle());
  Environment_Object* pit = place("e_hole", {0, -0.5f, 0});
  ASSERT_NE(pit, nullptr);
  ASSERT_TRUE(pit->respawn_player);
  hero->health = 400;
  tick(5);
  EXPECT_EQ(hero->health, 400) << "standing far from the pit";
  hero->put_back({0, 2, 0});  // over the gap
  float lowest = 10;
  for (int i = 0; i < 120 && hero->health == 400; ++i) {
    tick();
    lowest = std::min(lowest, pos().y);
  }
  EXPECT_NEAR(hero->health, 400 - pit->damage * hero->defense(), 1e-3f);
  EXPECT_NEAR(pos().x, -8, 1e-3f);
  EXPECT_GT(lowest, -2.f) << "caught in the gap, long before it could leave the room";
  tick(30);
  EXPECT_NEAR(hero->health, 400 - pit->damage * hero->defense(), 1e-3f) << "one fall, one hit";
}

}  // namespace
