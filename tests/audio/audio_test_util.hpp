#pragma once
// Small clips with known samples, so mixer results can be checked exactly.
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace audio_test {

inline engine::AudioClipPtr constant_clip(size_t frames, float value) {
  return std::make_shared<const engine::AudioClip>("constant", std::vector<float>(frames, value));
}

// Mixes `frames` and returns the interleaved stereo result.
template <class M>
std::vector<float> mix_frames(M& mixer, size_t frames) {
  std::vector<float> out(2 * frames, -9.f);
  mixer.mix(out.data(), frames);
  return out;
}

}  // namespace audio_test
