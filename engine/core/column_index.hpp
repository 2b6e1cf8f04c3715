#pragma once
// Which of a fixed set of things come near a place on the x axis: the line is cut into columns of
// equal width, and each column lists, in ascending order, the things whose x-span reaches within
// `reach` of it. A query no wider than that reach reads the one list of the column its centre is
// in instead of every thing, and still meets the things in ascending order, each once, so a caller
// that stops at the first hits or breaks ties by order gets the answer a plain walk would give.
//
// The answer is a superset: things are listed a little wider than asked, so that one an exact test
// (with its own rounding) would find is never missed. Callers make that exact test. Built once;
// building allocates, queries do not.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct ColumnLayout {
  float width = 1;     // of a column
  float reach = 0.5f;  // the widest query answered from one column
};

class ColumnIndex {
 public:
  struct Span {
    float x0 = 0, x1 = 0;
  };
  // At most this many columns: a line far longer gets wider columns.
  static constexpr size_t kMaxColumns = 4096;

  ColumnIndex() = default;
  // Thing i spans spans[i]. A span that is not finite or not ordered is listed in every column.
  explicit ColumnIndex(std::span<const Span> spans, ColumnLayout layout = {});

  // How many things it was built for.
  size_t size() const { return count_; }

  // Calls visit(i) for each thing whose span may come within `half_width` of x, in ascending
  // order, each once, until visit returns false. A query wider than the layout's reach, at no
  // number, or into an index of only a few things visits every thing.
  template <class Visit>
  void for_each_near(float x, float half_width, Visit&& visit) const {
    const float f = (x - origin_) * per_width_;
    if (half_width <= reach_ && !std::isnan(f)) {
      const size_t c = column(f);
      // Held in locals: what `visit` writes might otherwise be these for all the compiler knows.
      const uint32_t* at = items_.data() + starts_[c];
      const uint32_t* const end = items_.data() + starts_[c + 1];
      for (; at != end; ++at)
        if (!visit(*at)) return;
      return;
    }
    for (uint32_t i = 0; i < count_; ++i)
      if (!visit(i)) return;
  }

 private:
  // Wider than any rounding of the callers' own tests: a hundredth of a unit, and a share of the
  // coordinates' size for far-off places.
  static constexpr float kSlack = 0.01f;
  static constexpr float kRelativeSlack = 1e-4f;
  // So few things are walked faster than looked up.
  static constexpr size_t kFewest = 2;

  size_t column(float f) const {
    if (!(f >= 0)) return 0;
    if (f >= last_) return columns_ - 1;
    return static_cast<size_t>(f);
  }

  uint32_t count_ = 0;
  size_t columns_ = 0;
  float origin_ = 0, per_width_ = 1, last_ = 0;
  float reach_ = NAN;             // NaN: every query walks all
  std::vector<uint32_t> starts_;  // column c lists items_[starts_[c]] up to items_[starts_[c + 1]]
  std::vector<uint32_t> items_;
};

}  // namespace engine
