// Scaling at spawn, the start-up steps and the definitions of every kind.
#include <nlohmann/json.hpp>

#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "game/records/worlds.hpp"
#include "tests/enemies/enemy_fixture.hpp"

using namespace vorlash;

// Checks what an enemy's numbers become between its template and its first frames, and that the
// definitions behind the templates hold together. The EnemyTest cases place a template over a
// floor, some with an edit, then call setup_characteristics by hand or tick until start-up has
// run, and read the public fields. The EnemyDefinitions cases need no room: they send JSON through
// parse_enemy_definition and then validate_enemy_definition, which add to one shared list of
// errors. The world and the dynamic difficulty live in GI's statics, so a test that sets them puts
// them back at its end.
TEST_F(EnemyTest, ScalingByMultiplierSequenceDifficultyAndDynamicDifficulty) {
  ground_floor();
  spawn({-20, 0.02f, 0});
  struct Case {
    const char* what;
    bool world;
    float difficulty;
    int32_t dynamic_factor;
    float mult;
    float expected;  // times base health and damage
  };
  // In the first row 2 x 1.5 gives 3, so 400 health becomes 1200 and 50 damage becomes 150. The 9
  // of the second row is put nowhere, since no world is built for it, and the factor stays 1.
  const Case cases[] = {
      {"mult 2 x difficulty 1.5", true, 1.5f, 0, 2, 3},
      {"no world: difficulty 1", false, 9, 0, 1, 1},
      {"dynamic difficulty adds percent x factor", true, 1, 2, 1, 2},  // 1 + 0.5 * 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.world) {
      auto world = std::make_shared<World>();
      world->level_sequences.push_back({"env_forest_1", 1, 1, c.difficulty, {"1_1"}});
      GI::current_world = world;
      GI::current_level_sequence = 0;
    } else {
      GI::current_world = nullptr;
    }
    GI::dynamic_difficulty_factor = c.dynamic_factor;
    Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [](Enemy&) {});
    // World and factor are in place before this call, because the scale is worked out from them.
    // The third argument is the time between shots, kept on the enemy as its inverse.
    e->setup_characteristics(50, 400, 0.5f, 0.1f, c.mult);
    EXPECT_FLOAT_EQ(e->max_health, 400 * c.expected);
    EXPECT_FLOAT_EQ(e->health, e->max_health);
    EXPECT_FLOAT_EQ(e->damage, 50 * c.expected);
    EXPECT_FLOAT_EQ(e->fire_rate, 2);  // 1 / 0.5 shots per second
    EXPECT_FLOAT_EQ(e->crit_chance, 0.1f);
  }
  GI::current_world = nullptr;
  GI::dynamic_difficulty_factor = 0;
}

TEST_F(EnemyTest, BadTuningIsGuardedAndLogged) {
  ground_floor();
  spawn({-20, 0.02f, 0});
  engine::LogCapture log;
  auto world = std::make_shared<World>();
  world->level_sequences.push_back({"env_forest_1", 1, 1, 0, {"1_1"}});  // difficulty 0
  GI::current_world = world;
  Enemy* e = enemy("e_bat", {0, 3, 0}, [](Enemy&) {});
  // Unguarded, 400 x 1 x 0 would leave an enemy with no health, and the rate 1 / 0 would be
  // infinite. The checks expect a floor of 1 health and a rate of 0.
  e->setup_characteristics(50, 400, 0, 0, 1);  // zero fire rate too
  EXPECT_FLOAT_EQ(e->max_health, 1);
  EXPECT_FLOAT_EQ(e->health, 1);
  EXPECT_FLOAT_EQ(e->fire_rate, 0);
  EXPECT_TRUE(log.contains("e_bat"));
  GI::current_world = nullptr;
  // A zero fire rate never shoots.
  hero_untouchable();
  // At sixty ticks a second this is four seconds, long enough for a slow first shot to show.
  tick(240);
  EXPECT_TRUE(bullets().empty());
}

TEST_F(EnemyTest, StartUpSetsGravityDebuffAndEnrageSpeed) {
  ground_floor();
  spawn({-20, 0.02f, 0});
  Enemy* e = enemy("e_spider_regent", {0, 0.02f, 0}, [](Enemy& d) {
    d.gravity = -3;  // whatever the template holds
    d.behaviors.push_back(ENRAGE);
    d.speed_inc = 0.5f;
  });
  tick();
  EXPECT_FLOAT_EQ(e->gravity, -32);
  EXPECT_TRUE(e->apply_debuff);
  EXPECT_FLOAT_EQ(e->get_speed(), e->speed);
  // get_speed compares the health at the moment of the call, so no tick is needed before the next
  // check.
  e->health = e->max_health * 0.5f;  // exactly half already enrages
  EXPECT_FLOAT_EQ(e->get_speed(), e->speed + 0.5f);
}

TEST_F(EnemyTest, AnEnemyWithoutAHeroRemovesItself) {
  ground_floor();
  Enemy* e = enemy("e_spider", {0, 0.02f, 0});
  // The reference tests false once the object is gone, while the plain pointer e would dangle
  // after the ticks.
  engine::ObjectRef o = &e->object();
  tick(2);
  EXPECT_FALSE(o);
  EXPECT_TRUE(GI::level.enemys.empty());
}

TEST_F(EnemyTest, AWalkerPlacedInTheAirIsPutOnTheGroundBelow) {
  ground_floor();
  spawn({-20, 0.02f, 0});
  Enemy* e = enemy("e_spider", {0, 2.5f, 0});
  // A fall at gravity -32 covers about a centimetre in one tick, so reaching the floor from 2.5
  // shows that the enemy was placed there and did not drop.
  tick();
  EXPECT_NEAR(e->transform().position().y, 0, 0.05f);
}

TEST(EnemyDefinitions, EveryShippedKindIsValid) {
  auto kinds_text = engine::embedded_file("content/enemies/kinds.json");
  auto roster_text = engine::embedded_file("content/enemies/roster.json");
  ASSERT_TRUE(kinds_text && roster_text);
  auto kinds = nlohmann::json::parse(*kinds_text);
  auto roster = nlohmann::json::parse(*roster_text);
  // Errors are gathered over all kinds and reported after the loop, so one run shows every bad
  // definition.
  std::vector<std::string> errors;
  int count = 0;
  std::array<int, BEHAVIORS_COUNT> flags{};
  std::array<int, kMovementTypeCount> moves{};
  std::array<int, kShootTypeCount> patterns{};
  for (auto it = kinds.begin(); it != kinds.end(); ++it) {
    if (!it->is_object() || it->value("role", std::string("enemy")) != "enemy") continue;
    ++count;
    // Stops before the lookup below, which on a non-const JSON object would insert a null entry
    // for a missing key.
    ASSERT_TRUE(roster.contains(it.key())) << it.key() << " has no definition";
    Enemy_Definition d = parse_enemy_definition(it.key(), roster[it.key()], errors);
    // The template fills these from the kind's mount and size.
    if (d.distance_to_collision <= 0) d.distance_to_collision = 1;
    d.is_flying = it->value("flies", false);
    validate_enemy_definition(
        it.key(), d, [&](const std::string& n) { return kinds.contains(n); }, errors);
    for (Behaviors b : d.behaviors) ++flags[static_cast<size_t>(b)];
    for (Behaviors b : d.attacks) ++flags[static_cast<size_t>(b)];
    ++moves[static_cast<size_t>(d.type_movement)];
    // A shot pattern counts only for a kind that can shoot. Otherwise the type_shoot of the kinds
    // that never fire would make a pattern look used.
    if (d.verify_has_behavior(RANGED) || d.verify_has_behavior(RANGED_LOOK_PLAYER) || d.shoot_only_death ||
        !d.attacks.empty())
      ++patterns[static_cast<size_t>(d.type_shoot)];
  }
  // Adding or removing a kind means changing this number too.
  EXPECT_EQ(count, 66);
  for (const std::string& e : errors) ADD_FAILURE() << e;
  // Every flag, movement type and shot pattern is used by some kind.
  for (int32_t b = 0; b < NONE; ++b) EXPECT_GT(flags[static_cast<size_t>(b)], 0) << enum_name(behavior_names(), b);
  for (int32_t m = 0; m < kMovementTypeCount; ++m)
    EXPECT_GT(moves[static_cast<size_t>(m)], 0) << enum_name(movement_type_names(), m);
  for (int32_t s = 0; s < kShootTypeCount; ++s)
    EXPECT_GT(patterns[static_cast<size_t>(s)], 0) << enum_name(shoot_type_names(), s);
}

TEST(EnemyDefinitions, TheValidatorNamesWhatIsWrong) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"speeed": 1})", "unknown field \"speeed\""},
      {R"({"type_movement": "FLY"})", "unknown value \"FLY\""},
      {R"({"behaviors": ["RANGED", "TELEPORT"]})", "unknown value \"TELEPORT\""},
      {R"({"simple_spread": 400})", "outside"},
      {R"({"quantity_armor": 1.5})", "not an integer"},
      {R"({"behaviors": ["SWARM"], "swarm_name_enemy": "e_nobody", "swarm_number_copies": 2})",
       "unknown kind \"e_nobody\""},
      {R"({"behaviors": ["CURSED"]})", "CURSED needs"},
      {R"({"behaviors": ["RANGED"], "simple_count": 0, "bullet_speed": 5})", "shot count"},
      {R"({"applied_conditions": ["SLOW"], "applied_conditions_duration": []})", "differ in length"},
      {R"({"applied_conditions": ["SLOWER"], "applied_conditions_duration": [1]})", "unknown value \"SLOWER\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    Enemy_Definition d = parse_enemy_definition("e_test", nlohmann::json::parse(c.json), errors);
    d.distance_to_collision = 1;
    // The lookup knows e_spider alone, which is what makes e_nobody an unknown kind in the swarm
    // row.
    validate_enemy_definition(
        "e_test", d, [](const std::string& n) { return n == "e_spider"; }, errors);
    bool found = false;
    // One match is enough, as a row may raise other errors besides the expected one.
    for (const std::string& e : errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? std::string("no error") : errors.front());
  }
}
