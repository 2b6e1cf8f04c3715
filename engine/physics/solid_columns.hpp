#pragma once
// The broad phase of PhysicsWorld's narrow queries (a shot's hit test, a probe under the feet, a
// controller's move): the solid slots by column of x. The line is cut into columns of equal width,
// folded onto a fixed ring of buckets; a slot is listed, in ascending order, in the bucket of every
// column its bounds come within kReach of. A query that reaches no further than kReach to either
// side of its centre then reads the one bucket of its centre's column instead of every solid, and
// meets the slots there in the order a walk over every solid would. The answer is a superset (the
// fold puts far-apart columns together, and the lists are a little wider than asked): callers make
// their exact tests.
//
// Each listing carries a copy of the slot's bounds and layer, so a query rejects what is not near
// from the bucket alone, reading it front to back, and looks up a slot's shape only for what is.
//
// A slot that moves within its columns costs a search in each of its buckets to copy the new
// bounds; one that crosses into others is moved between buckets. The buckets keep their room, so
// bodies walking about allocate nothing once the buckets have grown to the room.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class SolidColumns {
 public:
  static constexpr float kReach = 1;  // world units

  SolidColumns();
  // Room for this many slots, so that listing them never allocates.
  void reserve(size_t slots);

  struct Item {
    uint32_t slot = 0;
    uint32_t layer_bit = 0;
    Rect bounds;
  };

  // Lists `slot` with its bounds and layer bit, or moves it there.
  void place(uint32_t slot, const Rect& bounds, uint32_t layer_bit);
  void remove(uint32_t slot);
  void clear();

  // The slots, ascending, that may come within `half_width` of x; null when the query reaches
  // further than kReach (or is at no number): it walks every solid instead.
  const std::vector<Item>* near(float x, float half_width) const {
    if (!(half_width <= kReach) || !(x < kFar && x > -kFar)) return nullptr;
    return &buckets_[static_cast<uint32_t>(column_of(x)) & kMask];
  }

  // Calls visit(bucket, column) for the columns from x0's to x1's, ascending or, `leftward`,
  // descending, until it returns false: a long ray reads them nearest first. A slot is in the
  // bucket of every column its bounds reach into (and of others), so a caller that asks each slot
  // only in the first column along its way that its bounds reach into asks it once. False, having
  // visited nothing, when the span is at no number or goes round the ring: walk every solid then.
  template <class Visit>
  bool for_each_column(float x0, float x1, bool leftward, Visit&& visit) const {
    if (!(x0 > -kFar && x1 < kFar && x0 <= x1)) return false;
    const int64_t c0 = column_of(x0), c1 = column_of(x1);
    if (c1 - c0 >= kBuckets) return false;
    for (int64_t i = 0; i <= c1 - c0; ++i) {
      const int64_t c = leftward ? c1 - i : c0 + i;
      if (!visit(buckets_[static_cast<uint32_t>(c) & kMask], c)) break;
    }
    return true;
  }
  // Floor without a call into the maths library: x is well inside int64 here.
  static int64_t column_of(float x) {
    const float f = x / kWidth;
    const auto c = static_cast<int64_t>(f);
    return static_cast<float>(c) > f ? c - 1 : c;
  }
  // Where column c begins; exact, the width being a power of two.
  static float column_start(int64_t c) { return static_cast<float>(c) * kWidth; }

 private:
  static constexpr float kWidth = 2;         // a power of two: columns' edges are exact
  static constexpr uint32_t kBuckets = 256;  // a power of two: a column's bucket is its low bits
  static constexpr uint32_t kMask = kBuckets - 1;
  static constexpr float kFar = 1e7f;  // columns beyond are not kept apart

  // The columns a slot is listed in; `all` when it covers the whole ring (or cannot be placed).
  struct Range {
    int64_t c0 = 0, c1 = -1;
    bool all = false;
    bool listed() const { return all || c1 >= c0; }
    bool covers(uint32_t bucket) const;
    bool operator==(const Range&) const = default;
  };
  static Range range_of(float x0, float x1);
  template <class F>
  static void for_each_bucket(const Range& r, F&& f);

  std::vector<Range> ranges_;  // by slot
  std::vector<std::vector<Item>> buckets_;
};

}  // namespace engine
