// The game's sound table made for a mixer nobody hears (no output device): every clip keeps the
// length the synthesised one has, so voices start, loop and end at the same moments, and mixing
// such a voice is silence rather than a read of samples that were never made.
#include <gtest/gtest.h>

#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_table.hpp"
#include "tests/audio/audio_test_util.hpp"

using namespace engine;

TEST(SilentSoundTable, EveryClipKeepsItsLengthWithoutSamples) {
  SoundTable heard = SoundTable::load_default();
  SoundTable silent = SoundTable::load_default(false);
  ASSERT_FALSE(heard.entries().empty());
  ASSERT_EQ(silent.entries().size(), heard.entries().size());
  for (size_t e = 0; e < heard.entries().size(); ++e) {
    const SoundEntry& a = heard.entries()[e];
    const SoundEntry& b = silent.entries()[e];
    EXPECT_EQ(b.name, a.name);
    ASSERT_EQ(b.clips.size(), a.clips.size()) << a.name;
    for (size_t c = 0; c < a.clips.size(); ++c) {
      EXPECT_EQ(b.clips[c]->name(), a.clips[c]->name());
      EXPECT_EQ(b.clips[c]->frame_count(), a.clips[c]->frame_count()) << a.clips[c]->name();
      EXPECT_EQ(b.clips[c]->data(), nullptr) << a.clips[c]->name();
      EXPECT_EQ(b.clips[c]->peak(), 0.f);
    }
  }
}

TEST(SilentSoundTable, ASilentVoiceEndsWithItsTwinAndMixesToSilence) {
  auto heard = audio_test::constant_clip(300, 0.25f);
  auto silent = std::make_shared<const AudioClip>("quiet", size_t{300});
  Mixer mixer;
  VoiceId a = mixer.play(heard, {});
  VoiceId b = mixer.play(silent, {});
  VoiceId loop = mixer.play(silent, {.loop = true});
  auto out = audio_test::mix_frames(mixer, 299);
  EXPECT_NEAR(out[0], 0.25f, 1e-6f) << "only the heard clip sounds";
  EXPECT_TRUE(mixer.is_playing(b));
  audio_test::mix_frames(mixer, 2);
  EXPECT_FALSE(mixer.is_playing(a));
  EXPECT_FALSE(mixer.is_playing(b));
  EXPECT_TRUE(mixer.is_playing(loop));
  EXPECT_NEAR(mixer.voice_time(loop), 1 / 44100.0, 1e-9) << "the loop wrapped as a heard one would";
}
