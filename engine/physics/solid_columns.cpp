/*
 * Turns a slot's x bounds into a range of columns and keeps a copy of the slot in each matching
 * bucket. The range is remembered per slot, so a later move or removal goes straight to the
 * buckets holding copies. Ranges and buckets must therefore change together, or stale copies stay
 * behind.
 */
#include "engine/physics/solid_columns.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Room each bucket starts with: more than a busy room puts in one.
constexpr size_t kBucketRoom = 32;

using Item = SolidColumns::Item;

std::vector<Item>::iterator find_slot(std::vector<Item>& list, uint32_t slot) {
  return std::lower_bound(list.begin(), list.end(), slot, [](const Item& i, uint32_t s) { return i.slot < s; });
}

// Lists the slot, or brings its copy up to date.
void put_sorted(std::vector<Item>& list, const Item& item) {
  auto at = find_slot(list, item.slot);
  if (at != list.end() && at->slot == item.slot)
    *at = item;
  else
    list.insert(at, item);
}

void erase_sorted(std::vector<Item>& list, uint32_t slot) {
  auto at = find_slot(list, slot);
  if (at != list.end() && at->slot == slot) list.erase(at);
}

}  // namespace

SolidColumns::SolidColumns() : buckets_(kBuckets) {
  for (auto& b : buckets_) b.reserve(kBucketRoom);
}

void SolidColumns::reserve(size_t slots) { ranges_.reserve(slots); }

SolidColumns::Range SolidColumns::range_of(float x0, float x1) {
  // Written so that NaN fails the comparisons and lands in every bucket, where no lookup can miss
  // it.
  if (!(std::fabs(x0) < kFar && std::fabs(x1) < kFar) || !(x0 <= x1)) return {.all = true};
  // Wider than the rounding of any exact test after the lookup.
  const float slack = 0.01f + 1e-4f * std::max(std::fabs(x0), std::fabs(x1));
  // Bounds from 3 to 5 give slack 0.0105, so 1.9895 to 6.0105: columns 0 to 3.
  Range r{column_of(x0 - kReach - slack), column_of(x1 + kReach + slack)};
  // From 256 columns on, the walk would cover the whole ring and could meet a bucket twice.
  if (r.c1 - r.c0 + 1 >= kBuckets) return {.all = true};
  return r;
}

bool SolidColumns::Range::covers(uint32_t bucket) const {
  if (all) return true;
  if (!listed()) return false;
  const uint32_t first = static_cast<uint32_t>(c0) & kMask;
  // Masking the difference handles wrap-around: for columns -1 to 1, first is 255, so bucket 0 is
  // 1 step on (covered) and bucket 2 is 3 steps on (not).
  return static_cast<int64_t>((bucket - first) & kMask) <= c1 - c0;
}

template <class F>
void SolidColumns::for_each_bucket(const Range& r, F&& f) {
  if (r.all) {
    for (uint32_t b = 0; b < kBuckets; ++b) f(b);
    return;
  }
  for (int64_t c = r.c0; c <= r.c1; ++c) f(static_cast<uint32_t>(c) & kMask);
}

void SolidColumns::place(uint32_t slot, const Rect& bounds, uint32_t layer_bit) {
  if (ranges_.size() <= slot) ranges_.resize(slot + 1);
  const Range next = range_of(bounds.min.x, bounds.max.x);
  Range& now = ranges_[slot];
  // A new slot's default range is empty, so nothing is erased; buckets in both ranges are
  // overwritten in place below.
  for_each_bucket(now, [&](uint32_t b) {
    if (!next.covers(b)) erase_sorted(buckets_[b], slot);
  });
  const Item item{slot, layer_bit, bounds};
  for_each_bucket(next, [&](uint32_t b) { put_sorted(buckets_[b], item); });
  now = next;
}

void SolidColumns::remove(uint32_t slot) {
  if (slot >= ranges_.size()) return;
  Range& now = ranges_[slot];
  for_each_bucket(now, [&](uint32_t b) { erase_sorted(buckets_[b], slot); });
  // Back to the empty range, so removing the slot again does nothing.
  now = {};
}

void SolidColumns::clear() {
  for (auto& b : buckets_) b.clear();
  ranges_.clear();
}

}  // namespace engine
