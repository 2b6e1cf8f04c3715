#pragma once
// How closely a curved shape keeps to its true curve: Sharp for what must look round, Fine for the
// small shapes the eye rests on (a face), Soft for glows and puffs whose edge nobody follows.
// Translucent shapes may stray farther still, as their edges show less.

namespace engine {

enum class Roundness { Fine, Sharp, Soft };

// The farthest, in pixels, a curve of that kind strays from the true one: a quarter of a pixel
// keeps a coin of forty pixels round; half of one shows as facets there.
constexpr float roundness_error_px(Roundness c) {
  return c == Roundness::Fine ? 0.15f : c == Roundness::Soft ? 0.5f : 0.25f;
}

// The same for a shape of opacity `alpha`: a translucent edge shows a fraction of the contrast an
// opaque one would, so it may stray that much farther before anyone sees it.
constexpr float roundness_error_px(Roundness c, float alpha) {
  return roundness_error_px(c) / (alpha < 0.25f ? 0.25f : alpha > 1.f ? 1.f : alpha);
}

}  // namespace engine
