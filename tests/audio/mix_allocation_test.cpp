// mix() runs on the audio thread, where an allocation can stall output. The program's global
// operator new is replaced here to count allocations while a test arms the counter.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_table.hpp"
#include "engine/core/log.hpp"
#include "tests/audio/audio_test_util.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

TEST(MixAllocation, SteadyMixingAndVoiceEndsAllocateNothing) {
  LogCapture quiet;
  SoundTable table = SoundTable::load_default();
  ASSERT_FALSE(table.entries().empty());
  Mixer mixer({.voice_count = 16});
  mixer.set_listener({0, 0, 0});
  const SoundEntry* music = table.find("gameplay_theme");
  ASSERT_NE(music, nullptr);
  mixer.play(music->clips[0], {.group = MixerGroup::Music, .loop = true});
  for (const SoundEntry& e : table.entries())
    mixer.play(e.clips[0], {.group = e.group, .spatial = !e.is_2d, .position = {5, 1, 0}});
  // A one-shot that ends inside the counted section, on the mixing side.
  mixer.play(audio_test::constant_clip(700, 0.1f), {});
  std::vector<float> buffer(2 * 1024);

  allocations = 0;
  counting = true;
  for (int i = 0; i < 200; ++i) {
    mixer.mix(buffer.data(), i % 2 ? 1024 : 333);
    if (i == 50) mixer.set_parameter("sfx_vol", -12);  // main-thread changes between buffers
    if (i == 60) mixer.set_listener({3, 0, 0});
  }
  mixer.advance(44100);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GE(mixer.playing_count(), 1);  // the music loop is still on
}
