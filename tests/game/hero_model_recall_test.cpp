// The bot's hero model as the planners use it (the room's boxes indexed along x, the steps played
// in the room kept and answered again) against the same boxes set by hand, walked whole and every
// step played afresh: in built-in rooms of every world, from standing points all over them, under
// random keys, played twice, and again after the rules change in the middle of a room. Every state
// must agree to the bit. And the edges a planner finds agree whether it found them itself or an
// earlier visit to the room did.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bot/nav_model.hpp"
#include "bot/nav_planner.hpp"
#include "game/records/worlds.hpp"
#include "tests/game/world_fixture.hpp"

namespace vorlash {
namespace {

// Every field, float or not, as its bits: -0 is not 0 and NaN is itself.
std::vector<uint32_t> bits_of(const HeroState& s) {
  auto f = [](float v) { return std::bit_cast<uint32_t>(v); };
  const OpenPlatforms& o = s.platforms;
  std::vector<uint32_t> b{f(s.feet.x),
                          f(s.feet.y),
                          f(s.dp.x),
                          f(s.dp.y),
                          f(s.ddp.x),
                          f(s.ddp.y),
                          f(s.p.x),
                          f(s.p.y),
                          static_cast<uint32_t>(s.jump_count),
                          f(s.jump_buffer_counter),
                          f(s.fall_multiplier),
                          f(s.time_elapsed_pushed_by_enemy),
                          static_cast<uint32_t>(s.shovel_dir),
                          uint32_t{s.is_jumping} | uint32_t{s.is_falling} << 1 | uint32_t{s.on_ice_ground} << 2 |
                              uint32_t{s.is_pushed_by_enemy} << 3 | uint32_t{s.in_shovel} << 4 |
                              uint32_t{s.jumped} << 5 | uint32_t{s.grounded} << 6 | uint32_t{o.dropping} << 7,
                          o.tracked.index,
                          o.tracked.generation};
  for (BodyId p : o.parked) b.insert(b.end(), {p.index, p.generation});
  return b;
}

struct Keys {
  std::vector<TickInput> ticks;
};

Keys random_keys(std::mt19937& rng, int count) {
  Keys k;
  TickInput in;
  for (int t = 0; t < count; ++t) {
    if (rng() % 6 == 0) in.dir = static_cast<int8_t>(static_cast<int>(rng() % 3) - 1);
    if (rng() % 5 == 0) in.jump = !in.jump;
    in.drop = rng() % 15 == 0;
    k.ticks.push_back(in);
  }
  return k;
}

class HeroModelRecallTest : public WorldTest {
 protected:
  void play_empty(const std::string& key, const std::string& env) {
    auto zone = std::make_shared<World>();
    zone->level_sequences.push_back({env, 1, 1, 1, {key}});
    GI::current_world = zone;
    GI::world_to_play = GI::current_world_index = 1;
    GI::current_level = 1;
    GI::current_level_sequence = 0;
    ws->play_world();
    ASSERT_TRUE(tick_until(
        [&] {
          return engine::World::current().find("level_exit") && ws->loading_addressables <= 0 && GI::player &&
                 GI::loading_count == 0 && GI::persistentRunData.level_name == key;
        },
        600))
        << key;
    ticks(3);
  }

  // Plays `keys` from `start` on both rooms; every state after every tick must agree.
  static void expect_same_course(const NavRoom& fast, const NavRoom& plain, const HeroMotion& m, HeroState start,
                                 const Keys& keys, const std::string& what) {
    HeroState a = start, b = start;
    bool was_jump = false;
    for (size_t t = 0; t < keys.ticks.size(); ++t) {
      StepResult ra = step_hero(fast, m, a, keys.ticks[t], was_jump);
      StepResult rb = step_hero(plain, m, b, keys.ticks[t], was_jump);
      was_jump = keys.ticks[t].jump;
      ASSERT_EQ(bits_of(a), bits_of(b)) << what << ", tick " << t;
      ASSERT_EQ(ra.landed, rb.landed) << what << ", tick " << t;
      ASSERT_EQ(ra.corner, rb.corner) << what << ", tick " << t;
      ASSERT_EQ(ra.out_of_room, rb.out_of_room) << what << ", tick " << t;
    }
  }
};

TEST_F(HeroModelRecallTest, KeptStepsAndIndexedBoxesPlayAsThePlainModel) {
  struct Room {
    const char* key;
    const char* env;
  };
  const Room rooms[] = {{"1_10", "env_forest_1"},
                        {"2_14", "env_graveyard_2"},
                        {"3_7", "env_dungeon_1"},
                        {"4_12", "env_frost_2"}};  // the last with ice and seven platforms
  std::mt19937 rng(3);
  for (const Room& r : rooms) {
    play_empty(r.key, r.env);
    Player* hero = Player::current();
    ASSERT_NE(hero, nullptr);
    HeroMotion m = HeroMotion::of(*hero, 1.f / 60.f);
    const NavRoom fast = NavRoom::from_colliders(m);
    NavRoom plain;
    plain.solids = fast.solids;
    plain.platforms = fast.platforms;
    plain.stands = fast.stands;
    plain.lowest = fast.lowest;
    ASSERT_NE(fast.memo(), nullptr);
    ASSERT_EQ(plain.memo(), nullptr) << "a room set by hand keeps nothing";
    ASSERT_GE(fast.stands.size(), 3u) << r.key;
    for (size_t i = 0; i < fast.stands.size(); ++i) {
      const NavStand& s = fast.stands[i];
      if (s.cramped) continue;
      HeroState start;
      start.feet = {s.x0 + (s.x1 - s.x0) * static_cast<float>(rng() % 100) / 100.f, s.y};
      start.grounded = true;
      start.on_ice_ground = s.ice;
      start.dp.y = m.grounded_gravity;
      Keys keys = random_keys(rng, 150);
      std::string what = std::string(r.key) + " from stand " + std::to_string(i);
      expect_same_course(fast, plain, m, start, keys, what);
      expect_same_course(fast, plain, m, start, keys, what + ", again");
      // A perk or a condition changes the rules in the middle of the room: nothing kept under the
      // old ones may answer.
      HeroMotion slow = m;
      slow.friction *= 1.5f;
      slow.slow_factor = 0.5f;
      expect_same_course(fast, plain, slow, start, keys, what + ", slowed");
      expect_same_course(fast, plain, m, start, keys, what + ", and back");
    }
  }
}

TEST_F(HeroModelRecallTest, APlannerFindsTheEdgesAnEarlierVisitFound) {
  play_empty("4_12", "env_frost_2");
  Player* hero = Player::current();
  ASSERT_NE(hero, nullptr);
  HeroMotion m = HeroMotion::of(*hero, 1.f / 60.f);
  auto edges_of = [](NavPlanner& p, size_t stands) {
    std::vector<std::string> out;
    for (size_t i = 0; i < stands; ++i)
      for (const NavEdge& e : p.edges_from(static_cast<int>(i)))
        out.push_back(std::to_string(e.from) + ">" + std::to_string(e.to) + " at " +
                      std::to_string(std::bit_cast<uint32_t>(e.takeoff_x)) + " lands " +
                      std::to_string(std::bit_cast<uint32_t>(e.landing_x)) + " in " + std::to_string(e.ticks));
    return out;
  };
  const NavRoom first = NavRoom::from_colliders(m);
  NavPlanner finder(first, m);
  std::vector<std::string> found = edges_of(finder, first.stands.size());
  ASSERT_GT(finder.flights_simulated(), 0);
  ASSERT_FALSE(found.empty());
  // The room built again, as the next visit builds it: the edges come from the first visit, no
  // flight is flown again, and a failure reported on this visit stays with it.
  const NavRoom again = NavRoom::from_colliders(m);
  NavPlanner second(again, m);
  EXPECT_EQ(edges_of(second, again.stands.size()), found);
  EXPECT_EQ(second.flights_simulated(), 0);
  size_t from = 0;
  while (from < again.stands.size() && second.edges_from(static_cast<int>(from)).empty()) ++from;
  ASSERT_LT(from, again.stands.size());
  const NavEdge lost = second.edges_from(static_cast<int>(from)).front();
  second.report_failure(lost.from, lost.to);
  second.report_failure(lost.from, lost.to);
  ASSERT_NE(edges_of(second, again.stands.size()), found) << "two failures take the edge away";
  const NavRoom third_visit = NavRoom::from_colliders(m);
  NavPlanner third(third_visit, m);
  EXPECT_EQ(edges_of(third, third_visit.stands.size()), found);
  // Other rules are another page: flights are flown for them.
  HeroMotion heavy = m;
  heavy.gravity *= 1.25f;
  NavPlanner other(again, heavy);
  other.edges_from(0);
  EXPECT_GT(other.flights_simulated(), 0);
}

}  // namespace
}  // namespace vorlash
