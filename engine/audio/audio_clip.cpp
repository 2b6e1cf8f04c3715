/*
 * Finds a clip's peak by scanning its samples, giving 0 when it holds none.
 */
#include "engine/audio/audio_clip.hpp"

#include <cmath>

namespace engine {

float AudioClip::peak() const {
  float p = 0;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

}  // namespace engine
