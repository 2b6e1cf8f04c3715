#include "engine/core/column_index.hpp"

#include <algorithm>
#include <utility>

namespace engine {

ColumnIndex::ColumnIndex(std::span<const Span> spans, ColumnLayout layout)
    : count_(static_cast<uint32_t>(spans.size())) {
  auto usable = [](const Span& s) { return std::isfinite(s.x0) && std::isfinite(s.x1) && s.x0 <= s.x1; };
  float lo = INFINITY, hi = -INFINITY;
  for (const Span& s : spans)
    if (usable(s)) {
      lo = std::min(lo, s.x0);
      hi = std::max(hi, s.x1);
    }
  // Nothing placed sensibly, or a layout that answers nothing: every query walks all.
  if (count_ < kFewest || !(lo <= hi) || !std::isfinite(hi - lo) || !(layout.width > 0) || !(layout.reach >= 0)) return;
  const float grow = layout.reach + kSlack + kRelativeSlack * std::max(std::fabs(lo), std::fabs(hi));
  lo -= grow;
  hi += grow;
  if (!std::isfinite(hi - lo)) return;
  origin_ = lo;
  const float width = std::max(layout.width, (hi - lo) / static_cast<float>(kMaxColumns - 1));
  per_width_ = 1 / width;
  columns_ = std::min(kMaxColumns, static_cast<size_t>((hi - lo) * per_width_) + 1);
  last_ = static_cast<float>(columns_ - 1);
  reach_ = layout.reach;
  // The same arithmetic as a query's, so a query inside a listed span finds it in its column.
  auto range = [&](const Span& s) {
    if (!usable(s)) return std::pair<size_t, size_t>{0, columns_ - 1};
    return std::pair{column((s.x0 - grow - origin_) * per_width_), column((s.x1 + grow - origin_) * per_width_)};
  };
  starts_.assign(columns_ + 1, 0);
  for (const Span& s : spans) {
    auto [c0, c1] = range(s);
    for (size_t c = c0; c <= c1; ++c) ++starts_[c + 1];
  }
  for (size_t c = 0; c < columns_; ++c) starts_[c + 1] += starts_[c];
  items_.resize(starts_[columns_]);
  // Filled in ascending order, so every column's list is sorted.
  std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
  for (uint32_t i = 0; i < count_; ++i) {
    auto [c0, c1] = range(spans[i]);
    for (size_t c = c0; c <= c1; ++c) items_[fill[c]++] = i;
  }
}

}  // namespace engine
