// The validator against small rooms built to be wrong in one way each, next to the plain room
// they are made from, so each case shows the one rule it breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/records/record_json.hpp"
#include "tools/rooms/lib/room_description.hpp"
#include "tools/rooms/lib/room_key.hpp"
#include "tools/rooms/lib/room_validator.hpp"

namespace vorlash::rooms {
namespace {

constexpr const char* kKey = "1_2";  // an ordinary forest room: no cast facts, rewards 15/50

Kinds_Table small_kinds() {
  std::vector<std::string> errors;
  Kinds_Table kinds = parse_kinds(R"({
    "e_bat": {"role": "enemy", "setting": "forest", "flies": true, "mount": "air", "radius": 0.5},
    "e_spider": {"role": "enemy", "setting": "forest", "flies": false, "mount": "ground", "radius": 0.5},
    "e_graveyard_bat": {"role": "enemy", "setting": "graveyard", "mount": "air", "radius": 0.5},
    "e_frost_wolf": {"role": "enemy", "setting": "frost", "mount": "ground", "radius": 0.5},
    "e_spike": {"role": "hazard", "mount": "top", "radius": 0.5},
    "e_hole": {"role": "hazard", "mount": "hole", "radius": 1.0},
    "e_fire_gargoyle": {"role": "hazard", "mount": "side", "radius": 0.6}
  })",
                                  errors);
  EXPECT_TRUE(errors.empty());
  return kinds;
}

// Walls at x -15 and 15, a floor with its top at 0, one step, one platform, a bat and a spider.
Level plain_room() {
  Parse_Result parsed = parse_descriptions(R"(
room 1_2
walls -15 15
floor -15 15
block 2 5 0 1.5
plat -5 2.8 4
entry -13 0.1
exit 13 0.5
place e_bat 0 6
place e_spider 8 0
)",
                                           "fixture");
  EXPECT_TRUE(parsed.errors.empty());
  return finish_level(parsed.rooms.at(0));
}

bool reports(const std::vector<Violation>& v, std::string_view needle) {
  return std::any_of(v.begin(), v.end(), [&](const Violation& x) { return x.what.find(needle) != std::string::npos; });
}

std::string all(const std::vector<Violation>& v) {
  std::string out;
  for (const Violation& x : v) out += x.key + ": " + x.what + "\n";
  return out;
}

TEST(Validator, PlainRoomPasses) {
  std::vector<Violation> v = check_level(kKey, plain_room(), small_kinds());
  EXPECT_TRUE(v.empty()) << all(v);
}

struct Broken_Case {
  const char* name;
  std::function<void(Level&)> breakit;
  const char* expected;
};

TEST(Validator, CatchesBrokenRooms) {
  const Broken_Case cases[] = {
      {"exit on a pillar too high for a double jump",
       [](Level& l) {
         l.grounds.push_back({12, 2.8f, 4, 5.6f});  // 4.1 above the step: the margin allows 3.6
         l.exit = {12, 6.1f};
       },
       "cannot be reached"},
      {"exit behind a wall to the ceiling",
       [](Level& l) {
         l.grounds.push_back({10, 6, 1, 12});
       },
       "cannot be reached"},
      {"passage too low for the hero",
       [](Level& l) {
         l.grounds.push_back({10, 0.5f, 2, 1});       // a step the hero must cross
         l.grounds.push_back({10, 6.55f, 6, 11.1f});  // ceiling 1.0 above the floor: no head room
       },
       "cannot be reached"},
      {"gap wider than the jump",
       [](Level& l) {
         l.grounds[2] = {-10, -3, 10, 6};   // floor from -15 to -5
         l.grounds[3] = {12.5f, -3, 5, 6};  // and from 10 to 15: 15 units of nothing
         l.e.pop_back();
       },
       "cannot be reached"},
      {"flying enemy inside a block",
       [](Level& l) {
         l.e[0].p[0] = {3.5f, 0.7f};
       },
       "overlaps a block"},
      {"standing enemy inside a block",
       [](Level& l) {
         l.e[1].p[0] = {3.5f, 1.0f};
       },
       "does not stand on a top"},
      {"standing enemy in the air",
       [](Level& l) {
         l.e[1].p[0] = {8, 3};
       },
       "does not stand on a top"},
      {"no walls", [](Level& l) { l.grounds.erase(l.grounds.begin(), l.grounds.begin() + 2); }, "no walls"},
      {"walls too low",
       [](Level& l) {
         l.grounds[0].w = 4;
         l.grounds[0].y = -1;
       },
       "not tall enough"},
      {"entry in the air",
       [](Level& l) {
         l.entr = {-13, 3};
       },
       "entry"},
      {"entry inside a block",
       [](Level& l) {
         l.entr = {3.5f, 0.1f};
       },
       "entry"},
      {"exit in the air",
       [](Level& l) {
         l.exit = {13, 2.5f};
       },
       "exit"},
      {"too many placements",
       [](Level& l) {
         for (int i = 0; i < 10; ++i) l.e.push_back({"e_bat", {{-8.0f + i, 7}}});
       },
       "placements (allowed 0-10)"},
      {"too many points",
       [](Level& l) {
         for (int i = 0; i < 24; ++i) l.e[0].p.emplace_back(-10.0f + i * 0.5f, 8);
       },
       "25 points"},
      {"spike floating",
       [](Level& l) {
         l.e.push_back({"e_spike", {{0, 2}}});
       },
       "does not lie on a ground top"},
      {"hole over solid floor",
       [](Level& l) {
         l.e.push_back({"e_hole", {{-8, -0.5f}}});
       },
       "not over a gap"},
      {"gargoyle in the middle of the room",
       [](Level& l) {
         l.e.push_back({"e_fire_gargoyle", {{-9, 5}}});
       },
       "not on the side"},
      {"unknown kind",
       [](Level& l) {
         l.e.push_back({"e_nobody", {{0, 6}}});
       },
       "not in the kinds table"},
      {"kind of another world", [](Level& l) { l.e[0].n = "e_graveyard_bat"; }, "setting"},
      {"kind the authored table never places", [](Level& l) { l.e[1].n = "e_frost_wolf"; }, "not placed by any room"},
      {"wrong rewards", [](Level& l) { l.sc = 99; }, "rewards"},
      {"too many grounds",
       [](Level& l) {
         for (int i = 0; i < 15; ++i) l.grounds.push_back({-12.0f + i, -5, 0.5f, 1});
       },
       "grounds"},
  };
  Kinds_Table kinds = small_kinds();
  for (const Broken_Case& c : cases) {
    Level level = plain_room();
    c.breakit(level);
    std::vector<Violation> v = check_level(kKey, level, kinds);
    EXPECT_TRUE(reports(v, c.expected)) << c.name << " gave:\n" << all(v);
    for (const Violation& x : v) EXPECT_EQ(x.key, kKey);
  }
}

TEST(Validator, JumpEnvelopeReachesWhatTheHeroSurelyCan) {
  struct Case {
    const char* name;
    std::function<void(Level&)> build;
  };
  const Case cases[] = {
      {"ledge 3.4 up with a double jump",
       [](Level& l) {
         l.grounds.push_back({12, 1.7f, 6, 3.4f});
         l.exit = {13, 3.9f};
       }},
      {"platform 2.95 up, then a ledge 2.8 above it",
       [](Level& l) {
         l.grounds.push_back({13, 2.875f, 4, 5.75f});
         l.exit = {13, 6.25f};
         l.plat.emplace_back(8, 2.8f, 4);
       }},
      {"gap of 4 units",
       [](Level& l) {
         l.grounds[2] = {-4.5f, -3, 21, 6};       // floor to x 6
         l.grounds.push_back({12.5f, -3, 5, 6});  // again from 10
         l.e.pop_back();
       }},
  };
  Kinds_Table kinds = small_kinds();
  for (const Case& c : cases) {
    Level level = plain_room();
    c.build(level);
    std::vector<Violation> v = check_level(kKey, level, kinds);
    EXPECT_TRUE(v.empty()) << c.name << ":\n" << all(v);
  }
}

// Ice under the take-off: the hero leaves it from a standstill and gathers speed as slowly as on
// the ice, so a gap a running double jump clears from ground is too wide from ice, and a narrower
// one is still cleared.
TEST(Validator, AJumpFromIceStartsSlow) {
  struct Case {
    float gap;
    bool ice, reached;
  };
  const Case cases[] = {{8, false, true}, {8, true, false}, {4, true, true}};
  Kinds_Table kinds = small_kinds();
  for (const Case& c : cases) {
    Level level = plain_room();
    level.grounds.erase(level.grounds.begin() + 3);                  // no step to jump from
    level.grounds[2] = {-7.5f, -3, 15, 6};                           // the floor to x 0, then the gap
    level.grounds.push_back({(15 + c.gap) / 2, -3, 15 - c.gap, 6});  // the landing from the gap to the wall
    level.exit = {(15 + c.gap) / 2, 0.5f};
    level.plat.clear();
    level.e.pop_back();
    if (c.ice) level.ice = {2};
    std::vector<Violation> v = check_level(kKey, level, kinds);
    EXPECT_EQ(!reports(v, "cannot be reached"), c.reached) << "gap " << c.gap << (c.ice ? " from ice" : "") << ":\n"
                                                           << all(v);
  }
}

// A slot between a top and what lies over it that the hero walks up to but cannot pass under
// (lower than the hero's 1.2 and a little air) is reported with where it is; a slot that is
// closed, tall enough, filled, or has no top beside it to walk in from is not.
TEST(Validator, ReportsALowSlotTheHeroWouldTryToWalkInto) {
  struct Case {
    const char* name;
    std::function<void(Level&)> build;
    const char* reported;  // the place named, or null when nothing is reported
  };
  const Case cases[] = {
      {"platform 1.15 over the end of the step", [](Level& l) { l.plat.emplace_back(5, 2.8f, 3); },
       "gap of 1.15 between the top at y 1.50 and the platform above it at y 2.65, x 3.50 to 5.00"},
      {"a slit of 0.15 over the step", [](Level& l) { l.plat.emplace_back(5, 1.8f, 3); }, "gap of 0.15"},
      {"a block hanging 1.0 over the floor",
       [](Level& l) {
         l.grounds.push_back({-10, 1.5f, 2, 1});
       },
       "gap of 1.00 between the top at y 0.00 and the block above it at y 1.00, x -11.00 to -9.00"},
      {"the platform raised to leave 1.3", [](Level& l) { l.plat.emplace_back(5, 2.95f, 3); }, nullptr},
      {"the platform resting on the step", [](Level& l) { l.plat.emplace_back(5, 1.65f, 3); }, nullptr},
      {"the slot filled by a block",
       [](Level& l) {
         l.plat.emplace_back(5, 2.8f, 3);
         l.grounds.push_back({4.25f, 2.075f, 1.5f, 1.15f});
       },
       nullptr},
      {"the step's whole top under a platform", [](Level& l) { l.plat.emplace_back(3.5f, 2.8f, 4); }, nullptr},
  };
  Kinds_Table kinds = small_kinds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level level = plain_room();
    c.build(level);
    std::vector<Violation> v = check_level(kKey, level, kinds);
    if (c.reported)
      EXPECT_TRUE(reports(v, c.reported)) << all(v);
    else
      EXPECT_FALSE(reports(v, "cannot pass")) << all(v);
  }
}

TEST(Validator, TextShapeIsStrict) {
  Level level = plain_room();
  std::string good = level_text(level);
  EXPECT_TRUE(check_text_shape(good).empty());
  struct Case {
    std::string text;
    const char* expected;
  };
  std::string three_decimals = good;
  three_decimals.replace(three_decimals.find("-13.0"), 5, "-13.005");
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"exit":{"x":0,"y":0},"entr":{"x":0,"y":0},"plat":[],"grounds":[],"e":[],"sc":0,"xp":0,"run_xp":0})",
       "stands where"},
      {R"({"entr":{"x":0,"y":0},"exit":{"x":0,"y":0},"plat":[],"grounds":[],"e":[],"sc":0,"xp":0})", "7 fields"},
      {R"({"entr":{"x":0},"exit":{"x":0,"y":0},"plat":[],"grounds":[],"e":[],"sc":0,"xp":0,"run_xp":0})", "entr"},
      {R"({"entr":{"x":0,"y":0},"exit":{"x":0,"y":0},"plat":[{"x":1,"y":2}],"grounds":[],"e":[],"sc":0,"xp":0,"run_xp":0})",
       "plat"},
      {R"({"entr":{"x":0,"y":0},"exit":{"x":0,"y":0},"plat":[],"grounds":[],"e":[],"sc":1.5,"xp":0,"run_xp":0})",
       "sc is not an integer"},
      {three_decimals, "two decimals"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems = check_text_shape(c.text);
    bool found = std::any_of(problems.begin(), problems.end(),
                             [&](const std::string& p) { return p.find(c.expected) != std::string::npos; });
    EXPECT_TRUE(found) << c.text;
  }
  std::vector<Violation> v = check_room_text(kKey, "[]", small_kinds());
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v[0].key, kKey);
}

}  // namespace
}  // namespace vorlash::rooms
