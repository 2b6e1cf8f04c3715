// The solids by column against a plain walk, through slots placed, moved a little and far, made
// wide and removed: a narrow query's bucket holds every slot whose bounds come within its reach,
// ascending, each once, with the slot's bounds and layer as last placed; a wider query is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "engine/physics/solid_columns.hpp"

namespace {

using engine::Rect;
using engine::SolidColumns;

struct Placed {
  Rect bounds;
  uint32_t layer_bit;
};

// What a query tests first: the bounds' distance from x along the axis, no more than the reach.
bool within(const Rect& b, float x, float reach) { return b.min.x - x <= reach && x - b.max.x <= reach; }

TEST(SolidColumns, ANarrowQueryFindsEverySlotNearItWithItsBounds) {
  SolidColumns columns;
  std::map<uint32_t, Placed> placed;
  std::mt19937 rng(5);
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  for (int step = 0; step < 4000; ++step) {
    const auto slot = static_cast<uint32_t>(pick(60));
    if (pick(10) == 0) {
      columns.remove(slot);
      placed.erase(slot);
    } else {
      Rect b;
      auto it = placed.find(slot);
      if (it != placed.end() && pick(2) == 0) {
        float dx = real(-0.3f, 0.3f);  // a small step, as a walker takes
        b = {{it->second.bounds.min.x + dx, it->second.bounds.min.y},
             {it->second.bounds.max.x + dx, it->second.bounds.max.y}};
      } else {
        float x = real(-300, 300), w = pick(20) == 0 ? real(100, 700) : real(0, 3);  // some long floors
        float y = real(-20, 20);
        b = {{x, y}, {x + w, y + real(0, 2)}};
      }
      uint32_t layer = 1u << pick(12);
      columns.place(slot, b, layer);
      placed[slot] = {b, layer};
    }
    for (int q = 0; q < 4; ++q) {
      float x = pick(3) == 0 && !placed.empty()
                    ? std::next(placed.begin(), pick(static_cast<int>(placed.size())))->second.bounds.max.x
                    : real(-320, 320);
      float reach = std::array<float, 5>{0, 0.2f, 0.5f, 0.999f, SolidColumns::kReach}[static_cast<size_t>(pick(5))];
      if (pick(2)) x += reach + real(-0.01f, 0.01f);  // right at the reach
      const auto* near = columns.near(x, reach);
      ASSERT_NE(near, nullptr);
      SCOPED_TRACE("step " + std::to_string(step) + ", query at " + std::to_string(x) + " reaching " +
                   std::to_string(reach));
      for (size_t k = 1; k < near->size(); ++k) ASSERT_LT((*near)[k - 1].slot, (*near)[k].slot);
      for (const SolidColumns::Item& item : *near) {
        auto it = placed.find(item.slot);
        ASSERT_NE(it, placed.end()) << "slot " << item.slot << " was removed";
        EXPECT_EQ(item.layer_bit, it->second.layer_bit);
        EXPECT_EQ(item.bounds.min.x, it->second.bounds.min.x);
        EXPECT_EQ(item.bounds.max.y, it->second.bounds.max.y);
      }
      for (const auto& [placed_slot, p] : placed) {
        if (!within(p.bounds, x, reach)) continue;
        const uint32_t slot = placed_slot;  // a copy the lambda may capture
        ASSERT_TRUE(std::any_of(near->begin(), near->end(), [&](const auto& i) { return i.slot == slot; }))
            << "slot " << slot << " at [" << p.bounds.min.x << ", " << p.bounds.max.x << "] is missed";
      }
    }
  }
  EXPECT_EQ(columns.near(0, SolidColumns::kReach * 1.01f), nullptr) << "wider than one column answers";
  EXPECT_EQ(columns.near(NAN, 0.1f), nullptr);
}

}  // namespace
