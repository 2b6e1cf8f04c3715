// mix() runs on the audio thread, where an allocation can stall output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_table.hpp"
#include "engine/core/log.hpp"
#include "tests/audio/audio_test_util.hpp"
#include "tests/support/allocation_counter.hpp"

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
  std::vector<float> buffer(size_t{2} * 1024);

  long before = test_support::allocation_count();
  for (int i = 0; i < 200; ++i) {
    mixer.mix(buffer.data(), i % 2 ? 1024 : 333);
    if (i == 50) mixer.set_parameter("sfx_vol", -12);  // main-thread changes between buffers
    if (i == 60) mixer.set_listener({3, 0, 0});
  }
  mixer.advance(44100);
  EXPECT_EQ(test_support::allocation_count() - before, 0);
  EXPECT_GE(mixer.playing_count(), 1);  // the music loop is still on
}
