#pragma once
// Measures on screenshots of the program, for tests that judge what a frame shows.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/image.hpp"

// Distinct colours in a sparse grid of the image: a blank frame has one or two.
inline size_t colour_variety(const engine::Image& image) {
  std::vector<uint32_t> seen;
  for (int y = 0; y < image.height; y += 8)
    for (int x = 0; x < image.width; x += 8) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      uint32_t c = p[0] << 16 | p[1] << 8 | p[2];
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  return seen.size();
}
