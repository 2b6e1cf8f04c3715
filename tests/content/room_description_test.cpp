// The description format and the reward rule.
#include <gtest/gtest.h>

#include "tools/rooms/lib/room_description.hpp"
#include "tools/rooms/lib/room_key.hpp"

namespace vorlash::rooms {
namespace {

TEST(Descriptions, PiecesExpandIntoTheStoredRecord) {
  Parse_Result parsed = parse_descriptions(R"(# a comment line
room 2_16   # position 6 of zone 2
walls -20 20
floor -20 -2 0.5
block 1 4 0 2.5
ice
ground 10 -3 20 6
plat 3 2.814 3
entry -18 0.6
exit 18.004 0.5
place e_graveyard_bat 1 6; 2 7
)",
                                           "w2-2.rooms");
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  ASSERT_EQ(parsed.rooms.size(), 1u);
  Level level = finish_level(parsed.rooms[0]);
  ASSERT_EQ(level.grounds.size(), 5u);
  // A ground is stored as centre x, centre y, width and height. The left wall is named by its
  // inner face: centre -23 and width 6 span -26 to -20.
  EXPECT_EQ(level.grounds[0], (engine::Vec4{-23, 4.25f, 6, 21.5f}));
  EXPECT_EQ(level.grounds[1], (engine::Vec4{23, 4.25f, 6, 21.5f}));
  // The floor runs from x -20 to -2, so its centre is -11 and its width 18. Its top is centre plus
  // half the height: -2.5 + 3 = 0.5.
  EXPECT_EQ(level.grounds[2], (engine::Vec4{-11, -2.5f, 18, 6}));
  EXPECT_EQ(level.grounds[3], (engine::Vec4{2.5f, 1.25f, 3, 2.5f}));
  EXPECT_EQ(level.ice, (std::vector<int>{3})) << "`ice` marks the block of the line before";
  EXPECT_NE(level_text(level).find(R"("ice":[3])"), std::string::npos);
  EXPECT_EQ(level.plat[0], (engine::Vec3{3, 2.81f, 3}));  // two decimals
  // The exit was written as 18.004 and is rounded like the platform.
  EXPECT_EQ(level.exit, (engine::Vec2{18, 0.5f}));
  ASSERT_EQ(level.e.size(), 1u);
  EXPECT_EQ(level.e[0].p.size(), 2u);
  // Position 6, zone 2: the fifth of the twenty later rooms of world 2.
  EXPECT_EQ(level.sc, 17 + 6);
  EXPECT_EQ(level.run_xp, 100);
  EXPECT_EQ(level_text(level).substr(0, 8), R"({"entr":)");
}

TEST(Descriptions, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"plat 1 2 3\n", "f:1: piece before the first `room` line"},
      {"room 9_1\n", "f:1: `room` needs one room key"},
      {"room 1_1\nfloor 1\n", "f:2: `floor` takes 2-3 numbers"},
      {"room 1_1\n\nplat 1 two 3\n", "f:3: `plat` takes plain numbers"},
      {"room 1_1\nplace e_bat 1 2; 3\n", "f:2: a placement point is two numbers"},
      {"room 1_1\nplace e_bat\n", "f:2: `place` needs at least one point"},
      {"room 1_1\nstairs 1 2\n", "f:2: unknown piece `stairs`"},
      {"room 1_1\nice\nfloor 1 2\n", "f:2: `ice` needs a ground on a line before it"},
      {"room 1_1\nfloor 1 2\nice 1\n", "f:3: `ice` takes 0 numbers"},
  };
  for (const Case& c : cases) {
    Parse_Result parsed = parse_descriptions(c.text, "f");
    // Exactly one error is wanted, so a bad line must not set off further complaints about the
    // lines around it.
    ASSERT_EQ(parsed.errors.size(), 1u) << c.text;
    // Just the start of the message is compared, so the parser may add detail after it.
    EXPECT_EQ(parsed.errors[0].substr(0, std::string(c.expected).size()), c.expected);
  }
}

TEST(Rewards, FollowThePositionRule) {
  struct Case {
    const char* key;
    Room_Rewards want;
  };
  // The amounts are sc, xp and run_xp. World 3 gives run_xp alone, while positions 5 and 10 and
  // the tutorial rooms give nothing.
  const Case cases[] = {
      {"1_1", {15, 15, 50}},   {"1_4", {19, 19, 50}},   {"1_44", {39, 39, 50}}, {"1_6", {17, 17, 100}},
      {"1_49", {44, 44, 100}}, {"2_21", {25, 25, 50}},  {"3_1", {0, 0, 50}},    {"3_49", {0, 0, 100}},
      {"4_1", {15, 15, 50}},   {"4_49", {44, 44, 100}}, {"1_5", {0, 0, 0}},     {"2_10", {0, 0, 0}},
      {"t1", {0, 0, 0}},       {"t4", {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(rewards_for(*parse_room_key(c.key)), c.want) << c.key;
  EXPECT_FALSE(parse_room_key("5_1"));
  EXPECT_FALSE(parse_room_key("1_51"));
  EXPECT_FALSE(parse_room_key("t5"));
  // A leading zero is refused, so 1_1 has no second spelling.
  EXPECT_FALSE(parse_room_key("1_01"));
  // Four worlds of 50 rooms and four tutorial rooms make 204.
  EXPECT_EQ(all_room_keys().size(), 204u);
}

}  // namespace
}  // namespace vorlash::rooms
