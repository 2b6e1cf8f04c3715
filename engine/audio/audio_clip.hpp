#pragma once
// A sound: mono float PCM at kSampleRate, samples nominally in [-1, 1]. Clips are made once
// (synthesised at start-up) and then only shared and read, also from the audio thread, so they
// are handed around as shared pointers to const.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)), frames_(samples_.size()) {}
  // A clip of `frames` without its samples, for a mixer that is never heard (no output device):
  // it plays and ends like the real one, silent; data() is null.
  AudioClip(std::string name, size_t frames) : name_(std::move(name)), frames_(frames) {}

  const std::string& name() const { return name_; }
  const float* data() const { return samples_.empty() ? nullptr : samples_.data(); }
  size_t frame_count() const { return frames_; }
  double length_seconds() const { return static_cast<double>(frames_) / kSampleRate; }
  // Largest absolute sample; 0 means the clip is silent.
  float peak() const;

 private:
  std::string name_;
  std::vector<float> samples_;
  size_t frames_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
