/*
 * Adds up the counters of all kinds of call except PushClip and PopClip, which draw nothing.
 */
#include "engine/render/null_renderer.hpp"

namespace engine {

uint64_t NullRenderer::draw_calls() const {
  uint64_t total = 0;
  for (size_t i = 0; i < counts_.size(); ++i) {
    auto call = static_cast<DrawCall>(i);
    if (call != DrawCall::PushClip && call != DrawCall::PopClip) total += counts_[i];
  }
  return total;
}

}  // namespace engine
