// Turning by no angle skips the trigonometry; it must give the very bits the full formula gives,
// signed zeros included, or a replayed run would drift.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/core/math.hpp"

namespace {

engine::Vec3 full_formula(engine::Vec3 v, float degrees) {
  float r = degrees * engine::kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

TEST(RotateZ, NoAngleGivesTheFullFormulasBits) {
  const engine::Vec3 cases[] = {{1.5f, -2.25f, 3},  {0.f, -0.f, 0}, {-0.f, 0.f, -0.f}, {-0.f, -3.f, 1},
                                {1e-38f, 1e30f, 0}, {-7.f, 0.f, 2}, {0.1f, 0.2f, 0.3f}};
  for (float degrees : {0.f, -0.f})
    for (engine::Vec3 v : cases) {
      engine::Vec3 got = engine::rotate_z(v, degrees), want = full_formula(v, degrees);
      EXPECT_EQ(std::bit_cast<uint32_t>(got.x), std::bit_cast<uint32_t>(want.x)) << v.x << "," << v.y;
      EXPECT_EQ(std::bit_cast<uint32_t>(got.y), std::bit_cast<uint32_t>(want.y)) << v.x << "," << v.y;
      EXPECT_EQ(std::bit_cast<uint32_t>(got.z), std::bit_cast<uint32_t>(want.z));
    }
  engine::Vec3 turned = engine::rotate_z({1, 0, 0}, 90);
  EXPECT_NEAR(turned.x, 0, 1e-6f);
  EXPECT_NEAR(turned.y, 1, 1e-6f);
}

}  // namespace
