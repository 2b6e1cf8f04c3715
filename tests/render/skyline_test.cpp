// The hills' outline against the sky: a chain of points that follows the highest hill at every x
// within the asked error, bends where one hill meets the next, and takes no more points than the
// curves need.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "world/templates/skyline.hpp"

using engine::Vec2;
using vorlash::Hill;

namespace {

TEST(SkylineTest, FollowsTheHighestHillWithinTheError) {
  struct Case {
    std::string name;
    std::vector<Hill> hills;
    float from, to;
    size_t most;  // points
  };
  const float floor = 3, error = 0.01f;
  const std::vector<Case> cases = {
      {"one hill", {{0, 1, 7, 5}}, -10, 10, 60},
      {"overlapping hills meet in a corner", {{-6, 1, 7, 5}, {2, 1, 6, 6.5f}, {9, 1, 8, 4}}, -15, 20, 140},
      {"a small hill peeks between two big ones", {{-5, 1, 6, 6}, {0, 4.5f, 1.2f, 1.5f}, {5, 1, 6, 6}}, -10, 10, 140},
      {"hills reaching past both ends", {{-20, 1, 9, 6}, {-8, 1, 9, 7}, {4, 1, 9, 5}}, -14, 3, 120},
      {"hills below the floor leave it flat", {{0, 0, 5, 2}}, -10, 10, 5},
      {"no hills", {}, -10, 10, 2},
  };
  for (const Case& c : cases) {
    std::array<Vec2, 512> out;
    size_t n = vorlash::skyline(c.hills, floor, c.from, c.to, error, out);
    ASSERT_GE(n, 2u) << c.name;
    EXPECT_LE(n, c.most) << c.name;
    EXPECT_FLOAT_EQ(out[0].x, c.from) << c.name;
    EXPECT_FLOAT_EQ(out[n - 1].x, c.to) << c.name;
    for (size_t i = 0; i + 1 < n; ++i) ASSERT_LT(out[i].x, out[i + 1].x) << c.name;
    // Densely along the chain: the straight sides against the true outline.
    size_t side = 0;
    float worst = 0;
    for (int k = 0; k <= 20000; ++k) {
      float x = c.from + (c.to - c.from) * static_cast<float>(k) / 20000.f;
      while (side + 2 < n && out[side + 1].x < x) ++side;
      Vec2 a = out[side], b = out[side + 1];
      float chain = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
      worst = std::max(worst, std::abs(chain - vorlash::skyline_height(c.hills, floor, x)));
    }
    EXPECT_LE(worst, error * 1.5f) << c.name;
  }
}

TEST(SkylineTest, HeightIsTheHighestHillOrTheFloor) {
  const std::vector<Hill> hills = {{0, 1, 4, 4}, {3, 1, 4, 6}};
  int which = 7;
  EXPECT_FLOAT_EQ(vorlash::skyline_height(hills, 2, 3, &which), 7);
  EXPECT_EQ(which, 1);
  EXPECT_FLOAT_EQ(vorlash::skyline_height(hills, 2, -3.99f, &which), 2);  // the first hill is lower there
  EXPECT_EQ(which, -1);
  EXPECT_FLOAT_EQ(vorlash::skyline_height(hills, 2, 50, &which), 2);
  EXPECT_EQ(which, -1);
}

}  // namespace
