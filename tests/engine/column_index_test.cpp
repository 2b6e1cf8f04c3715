// The index along x against a plain walk: whatever a query may need (every thing whose span comes
// within the query's reach of its place, by the exact test its callers make) it visits, in
// ascending order, each once, and a visit that answers false ends the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/column_index.hpp"

namespace {

using engine::ColumnIndex;
using engine::ColumnLayout;

// What a caller tests: the span's distance from x along the axis, below the reach.
bool within(const ColumnIndex::Span& s, float x, float reach) { return s.x0 - x < reach && x - s.x1 < reach; }

std::vector<uint32_t> visited(const ColumnIndex& index, float x, float reach) {
  std::vector<uint32_t> out;
  index.for_each_near(x, reach, [&](uint32_t i) {
    out.push_back(i);
    return true;
  });
  return out;
}

void expect_sound(const ColumnIndex& index, const std::vector<ColumnIndex::Span>& spans, float x, float reach) {
  SCOPED_TRACE("query at " + std::to_string(x) + " reaching " + std::to_string(reach));
  std::vector<uint32_t> got = visited(index, x, reach);
  for (size_t k = 1; k < got.size(); ++k) ASSERT_LT(got[k - 1], got[k]) << "ascending, each once";
  for (uint32_t i = 0; i < spans.size(); ++i) {
    if (!within(spans[i], x, reach)) continue;
    ASSERT_TRUE(std::binary_search(got.begin(), got.end(), i))
        << "thing " << i << " [" << spans[i].x0 << ", " << spans[i].x1 << "] is missed";
  }
}

TEST(ColumnIndex, VisitsEveryThingAQueryMayNeedInOrder) {
  std::mt19937 rng(11);
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (ColumnLayout layout : {ColumnLayout{}, ColumnLayout{.width = 0.5f, .reach = 0.35f}}) {
    for (int round = 0; round < 40; ++round) {
      std::vector<ColumnIndex::Span> spans;
      const int n = 1 + round % 30;
      for (int i = 0; i < n; ++i) {
        float x = real(-60, 60), w = rng() % 8 == 0 ? real(20, 200) : real(0, 4);  // some long floors
        spans.push_back({x, x + w});
      }
      if (round % 5 == 0) spans.push_back({NAN, 3});  // listed everywhere
      if (round % 7 == 0) spans.push_back({5, -5});   // backwards: everywhere
      if (round % 9 == 0) spans.push_back({1e30f, std::numeric_limits<float>::infinity()});
      ColumnIndex index(spans, layout);
      ASSERT_EQ(index.size(), spans.size());
      for (int q = 0; q < 200; ++q) {
        float x = q % 50 == 0 ? real(-1e6f, 1e6f) : real(-80, 80);
        // Along and past the layout's reach: a wider query walks everything, as it must.
        float reach = std::array<float, 6>{0, 0.15f, 0.3f, layout.reach, layout.reach * 1.01f, 5}[q % 6];
        expect_sound(index, spans, x, reach);
      }
      // Edges of spans and columns, where rounding could drop a thing.
      for (const ColumnIndex::Span& s : spans)
        for (float x : {s.x0, s.x1, std::nextafter(s.x0, -INFINITY), std::nextafter(s.x1, INFINITY)})
          if (std::isfinite(x)) expect_sound(index, spans, x, layout.reach);
      // No number: everything.
      EXPECT_EQ(visited(index, NAN, 0.1f).size(), spans.size());
      EXPECT_EQ(visited(index, 0, NAN).size(), spans.size());
    }
  }
}

TEST(ColumnIndex, AVisitThatAnswersFalseEndsTheQuery) {
  std::vector<ColumnIndex::Span> spans{{0, 1}, {0.5f, 2}, {0.8f, 0.9f}, {-3, 3}, {10, 11}, {0, 0.1f}};
  ColumnIndex index(spans);
  std::vector<uint32_t> seen;
  index.for_each_near(0.85f, 0.2f, [&](uint32_t i) {
    seen.push_back(i);
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1}));
  // An index of nothing, or made before its things were set, visits nothing.
  EXPECT_TRUE(visited(ColumnIndex{}, 0, 0.1f).empty());
}

}  // namespace
