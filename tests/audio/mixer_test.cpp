/*
 * These tests check the mixer's arithmetic and its voice bookkeeping by playing clips of one
 * constant value, so that an output sample is simply the sum of value times gains. Most start
 * voices, mix a short buffer and compare its first samples; the output is interleaved, so even
 * indexes are left and odd ones right. Gains glide over a buffer when they change, which is why
 * several tests mix once and discard the result before they measure. The last test runs mixing and
 * control on two threads at once.
 */
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/decibel.hpp"
#include "tests/audio/audio_test_util.hpp"

using namespace engine;
using audio_test::constant_clip;
using audio_test::mix_frames;

TEST(Decibel, ConvertsBothWaysAndFloorsAtSilence) {
  EXPECT_FLOAT_EQ(db_to_gain(0), 1.f);
  // A gain is 10^(dB / 20), so -6.0206 dB halves the signal and -40 dB leaves a hundredth.
  EXPECT_NEAR(db_to_gain(-6.0206f), 0.5f, 1e-4f);
  EXPECT_NEAR(db_to_gain(-40), 0.01f, 1e-6f);
  // At the floor and below it the gain is exactly zero, not merely small, and NaN counts as
  // silence too.
  EXPECT_EQ(db_to_gain(kSilenceDb), 0.f);
  EXPECT_EQ(db_to_gain(-200), 0.f);
  EXPECT_EQ(db_to_gain(NAN), 0.f);
  EXPECT_NEAR(gain_to_db(0.5f), -6.0206f, 1e-3f);
  EXPECT_EQ(gain_to_db(0), kSilenceDb);
  // The round trip is tried only above the floor, since everything at or below it becomes gain 0
  // and reads back as kSilenceDb.
  for (float db : {-79.f, -40.f, -12.5f, 0.f, 6.f}) EXPECT_NEAR(gain_to_db(db_to_gain(db)), db, 1e-3f);
}

TEST(MixerParameters, ExposedNamesReadBackAndUnknownNamesFail) {
  Mixer mixer;
  float db = 123;
  for (const char* name : {"music_vol", "sfx_vol", "master_vol"}) {
    EXPECT_TRUE(mixer.get_parameter(name, db)) << name;
    EXPECT_EQ(db, 0.f);
    EXPECT_TRUE(mixer.set_parameter(name, -40));
    EXPECT_TRUE(mixer.get_parameter(name, db));
    EXPECT_EQ(db, -40.f);
  }
  // The odd value shows that a failed read leaves the caller's variable untouched. Names must
  // match exactly, including case.
  db = 123;
  EXPECT_FALSE(mixer.set_parameter("Music_Vol", -10));
  EXPECT_FALSE(mixer.get_parameter("valueMusic", db));
  EXPECT_EQ(db, 123.f);
  // NaN is refused outright and the earlier -40 stays, whereas a finite value out of range is
  // accepted and clamped.
  EXPECT_FALSE(mixer.set_parameter("sfx_vol", NAN));
  EXPECT_TRUE(mixer.get_parameter("sfx_vol", db));
  EXPECT_EQ(db, -40.f);
  // Out-of-range values are held to the usable range.
  EXPECT_TRUE(mixer.set_parameter("sfx_vol", -1000));
  EXPECT_TRUE(mixer.get_parameter("sfx_vol", db));
  EXPECT_EQ(db, kSilenceDb);
  // The name that failed above works once it is exposed. A name already in use is refused, even
  // for another group.
  EXPECT_TRUE(mixer.expose_parameter("valueMusic", MixerGroup::Music, -1));
  EXPECT_FALSE(mixer.expose_parameter("music_vol", MixerGroup::Sfx));
}

TEST(MixerParameters, GroupGainsFollowParametersAndMasterScalesAll) {
  Mixer mixer;
  // Each case mixes 272 frames, so the six cases use 1632 of the 4096 and neither voice ends
  // midway.
  auto clip = constant_clip(4096, 0.4f);
  mixer.play(clip, {.group = MixerGroup::Music});
  mixer.play(clip, {.group = MixerGroup::Sfx});

  struct Case {
    float music_db, sfx_db, master_db, expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0.8f},                // unity: both voices at their sample value
      {-80, 0, 0, 0.4f},              // music slider at the bottom: silent, not -80 dB
      {-80, -80, 0, 0.0f},            // both muted
      {-6.0206f, -6.0206f, 0, 0.4f},  // half gain each
      {0, 0, -6.0206f, 0.4f},         // master scales both groups
      {0, 0, -80, 0.0f},              // master mutes everything
  };
  for (const Case& c : cases) {
    mixer.set_parameter("music_vol", c.music_db);
    mixer.set_parameter("sfx_vol", c.sfx_db);
    mixer.set_parameter("master_vol", c.master_db);
    mix_frames(mixer, 256);  // let the gain ramp settle
    auto out = mix_frames(mixer, 16);
    // Up to the soft-clip knee the output is exact.
    EXPECT_NEAR(out[0], c.expected, 1e-4f) << c.music_db << " " << c.sfx_db << " " << c.master_db;
    EXPECT_NEAR(out[1], out[0], 1e-6f);
  }
}

TEST(MixerParameters, SecondParameterOnAGroupAddsDecibels) {
  Mixer mixer;
  // The two parameters on the group give -10 + 4 = -6 dB, which is the same as multiplying their
  // gains.
  ASSERT_TRUE(mixer.expose_parameter("valueSfx", MixerGroup::Sfx, -10));
  mixer.set_parameter("sfx_vol", 4);
  EXPECT_NEAR(mixer.group_gain(MixerGroup::Sfx), db_to_gain(-6), 1e-5f);
}

TEST(MixerVoices, TwoVoicesSumAndGainChangesRampWithoutJumps) {
  Mixer mixer;
  auto a = constant_clip(1000, 0.2f), b = constant_clip(1000, 0.3f);
  mixer.play(a, {.volume = 1.0f});
  auto one = mix_frames(mixer, 8);
  // A new voice sounds at its full gain from its first frame; only later changes are ramped.
  EXPECT_NEAR(one[0], 0.2f, 1e-6f);
  mixer.play(b, {.volume = 0.5f});
  auto two = mix_frames(mixer, 8);
  EXPECT_NEAR(two[0], 0.2f + 0.15f, 1e-6f);
  EXPECT_NEAR(two[1], 0.2f + 0.15f, 1e-6f);

  // A volume change glides over one buffer instead of stepping.
  auto id = mixer.play(a, {});
  mix_frames(mixer, 8);
  mixer.set_volume(id, 0);
  auto ramp = mix_frames(mixer, 100);
  // The other two voices hold a floor of 0.2 + 0.15 = 0.35. The third starts the buffer near its
  // full 0.2 and has almost gone by index 198, the left sample of the last of the 100 frames.
  EXPECT_GT(ramp[0], 0.35f + 0.19f);
  EXPECT_LT(ramp[198], 0.35f + 0.01f);
  // Steps of two compare left samples only, and each must not exceed the one before it, so the
  // fade has no bump.
  for (size_t i = 2; i < ramp.size(); i += 2) EXPECT_LE(ramp[i], ramp[i - 2] + 1e-6f);
}

TEST(MixerVoices, OneShotEndsAfterItsLengthWhileALoopGoesOn) {
  Mixer mixer;
  auto clip = constant_clip(300, 0.25f);
  VoiceId once = mixer.play(clip, {});
  VoiceId looped = mixer.play(clip, {.loop = true});
  auto out = mix_frames(mixer, 299);
  EXPECT_TRUE(mixer.is_playing(once));
  // One frame of the clip is left, so these three frames are frame 299 of both voices and then
  // frames 0 and 1 of the loop alone.
  out = mix_frames(mixer, 3);
  EXPECT_FALSE(mixer.is_playing(once));
  EXPECT_NEAR(out[0], 0.5f, 1e-6f);   // last frame of the one-shot plus the loop
  EXPECT_NEAR(out[2], 0.25f, 1e-6f);  // the loop alone, wrapped to its start
  EXPECT_TRUE(mixer.is_playing(looped));
  for (int i = 0; i < 20; ++i) mix_frames(mixer, 257);
  EXPECT_TRUE(mixer.is_playing(looped));
  // The time is the position inside the clip, not the total played: 302 + 5140 = 5442 frames, and
  // 5442 % 300 leaves 42.
  EXPECT_NEAR(mixer.voice_time(looped), ((302 + 20 * 257) % 300) / 44100.0, 1e-9);

  // advance() keeps the same time without producing sound.
  VoiceId quiet = mixer.play(clip, {});
  mixer.advance(299);
  EXPECT_TRUE(mixer.is_playing(quiet));
  mixer.advance(1);
  EXPECT_FALSE(mixer.is_playing(quiet));
  EXPECT_TRUE(mixer.is_playing(looped));
  EXPECT_TRUE(mixer.stop(looped));
  EXPECT_FALSE(mixer.is_playing(looped));
  auto silent = mix_frames(mixer, 4);
  EXPECT_EQ(silent[0], 0.f);
}

TEST(MixerVoices, PoolReusesFreedSlotsAndSeesStaleIds) {
  Mixer mixer({.voice_count = 4});
  auto clip = constant_clip(100, 0.1f);
  VoiceId ids[4];
  for (auto& id : ids) id = mixer.play(clip, {.loop = true});
  EXPECT_EQ(mixer.playing_count(), 4);
  // All loops: nothing is stolen, the request is refused.
  EXPECT_FALSE(mixer.play(clip, {}).valid());

  EXPECT_TRUE(mixer.stop(ids[2]));
  EXPECT_FALSE(mixer.stop(ids[2]));
  VoiceId reused = mixer.play(clip, {});
  // A freed slot is handed out again under a new generation. The index alone would let the old id
  // control the new sound; the pair lets every call below tell them apart.
  EXPECT_EQ(reused.index, ids[2].index);
  EXPECT_NE(reused.generation, ids[2].generation);
  EXPECT_TRUE(mixer.is_playing(reused));
  EXPECT_FALSE(mixer.is_playing(ids[2]));
  EXPECT_FALSE(mixer.set_position(ids[2], {1, 2, 0}));
  EXPECT_FALSE(mixer.set_volume(ids[2], 0.5f));
  // -1 marks an id that is no longer playing, since 0 is a valid time at the start of a clip.
  EXPECT_EQ(mixer.voice_time(ids[2]), -1.0);
  EXPECT_FALSE(mixer.stop(ids[2]));
  EXPECT_TRUE(mixer.is_playing(reused));

  // A finished one-shot frees its slot by itself.
  mix_frames(mixer, 100);
  EXPECT_FALSE(mixer.is_playing(reused));
  VoiceId again = mixer.play(clip, {});
  EXPECT_EQ(again.index, reused.index);
  EXPECT_FALSE(mixer.is_playing(reused));

  // Null, empty and default ids are refused safely.
  EXPECT_FALSE(mixer.play(nullptr, {}).valid());
  EXPECT_FALSE(mixer.play(constant_clip(0, 0), {}).valid());
  EXPECT_FALSE(mixer.is_playing(VoiceId{}));
  // An index beyond the four slots must be rejected before it is used to look up a voice.
  EXPECT_FALSE(mixer.stop(VoiceId{99, 1}));
}

TEST(MixerVoices, FullPoolStealsTheOldestOneShot) {
  Mixer mixer({.voice_count = 3});
  auto clip = constant_clip(1000, 0.1f);
  VoiceId music = mixer.play(clip, {.group = MixerGroup::Music, .loop = true});
  VoiceId first = mixer.play(clip, {});
  VoiceId second = mixer.play(clip, {});
  VoiceId third = mixer.play(clip, {});
  ASSERT_TRUE(third.valid());
  // The music voice is older than the first one-shot but loops, so it is passed over. The slot of
  // the first one-shot is taken, and its id goes stale at once.
  EXPECT_EQ(third.index, first.index);
  EXPECT_FALSE(mixer.is_playing(first));
  EXPECT_TRUE(mixer.is_playing(second));
  EXPECT_TRUE(mixer.is_playing(music));
}

TEST(MixerSpatial, PansByOffsetAndFadesBeyondMinDistance) {
  // The pan is the horizontal offset divided by pan_width and held to -1..1; it lowers the far
  // side and leaves the near one full. An offset of 3 gives 0.3, so the left side is 0.5 * 0.7 =
  // 0.35. Past min distance the gain is min / (min + rolloff * excess).
  Mixer mixer({.pan_width = 10, .rolloff = 0.5f});
  mixer.set_listener({100, 5, 0});
  auto clip = constant_clip(100000, 0.5f);
  struct Case {
    Vec3 position;
    float min_distance, left, right;
  };
  const Case cases[] = {
      {{100, 5, 0}, 4, 0.5f, 0.5f},         // at the listener: centred, full
      {{103, 5, 0}, 4, 0.35f, 0.5f},        // 3 right, inside min distance: pan only
      {{97, 5, 0}, 4, 0.5f, 0.35f},         // mirrored
      {{130, 5, 0}, 40, 0.0f, 0.5f},        // far right but inside a large min distance: hard right
      {{100, 13, 0}, 4, 1 / 3.f, 1 / 3.f},  // 8 above, 4 past min: 0.5 * 4 / (4 + 0.5 * 4)
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    VoiceId id = mixer.play(clip, {.spatial = true, .position = c.position, .min_distance = c.min_distance});
    auto out = mix_frames(mixer, 4);
    EXPECT_NEAR(out[0], c.left, 1e-4f) << i;
    EXPECT_NEAR(out[1], c.right, 1e-4f) << i;
    // Without this the voice would still sound in the next case and add to its sums.
    mixer.stop(id);
  }

  // Moving a voice (or the listener) moves its sound; 2D voices ignore the listener.
  VoiceId moving = mixer.play(clip, {.spatial = true, .position = {100, 5, 0}});
  VoiceId flat = mixer.play(clip, {.volume = 0.2f, .pan = -1});
  mix_frames(mixer, 4);
  EXPECT_TRUE(mixer.set_position(moving, {90, 5, 0}));
  EXPECT_FALSE(mixer.set_position(moving, {NAN, 0, 0}));
  // Both the pan and the distance gain changed with the move, so a long buffer lets the ramp
  // finish before the exact check.
  mix_frames(mixer, 512);
  auto out = mix_frames(mixer, 4);
  // The voice is now 10 to the left, 6 past a min distance of 4, giving 0.5 * 4 / 7, about 0.286,
  // all on the left. The flat voice adds 0.5 * 0.2 = 0.1 there.
  const float far = 0.5f * 4.f / (4.f + 0.5f * 6.f);
  EXPECT_NEAR(out[0], far + 0.1f, 1e-4f);
  EXPECT_NEAR(out[1], 0.f, 1e-4f);
  mixer.stop(flat);
  EXPECT_TRUE(mixer.is_playing(moving));
}

TEST(MixerOutput, SoftClipsLoudSumsWithinUnity) {
  Mixer mixer;
  auto loud = constant_clip(1000, 0.9f);
  // Even at volume 1 these eight voices would sum to 7.2, far above what the output may reach.
  for (int i = 0; i < 8; ++i) mixer.play(loud, {.volume = 2});
  auto out = mix_frames(mixer, 64);
  for (float s : out) {
    EXPECT_LE(s, 1.f);
    EXPECT_GT(s, 0.99f);
  }
  // Just above the knee the curve bends but stays monotonic and continuous.
  Mixer gentle;
  gentle.play(constant_clip(1000, 0.81f), {});
  float just_above = mix_frames(gentle, 4)[0];
  EXPECT_GT(just_above, 0.8f);
  EXPECT_LT(just_above, 0.81f);
}

TEST(MixerThreads, MainThreadControlsWhileTheAudioThreadMixes) {
  Mixer mixer({.voice_count = 8});
  // Eight voices of 0.05 sum to 0.4 at most, so a sample above 1 or one that is not finite means
  // damaged state. The clip is barely longer than one buffer, so voices often end on the audio
  // thread while the main thread is using their ids.
  auto clip = constant_clip(300, 0.05f);
  std::atomic<bool> done{false};
  std::atomic<bool> finite_output{true};
  std::thread audio([&] {
    std::vector<float> buffer(size_t{2} * 256);
    while (!done) {
      mixer.mix(buffer.data(), 256);
      for (float s : buffer)
        if (!std::isfinite(s) || std::fabs(s) > 1.f) finite_output = false;
    }
  });
  std::vector<VoiceId> ids;
  for (int i = 0; i < 5000; ++i) {
    const Vec3 where{float(i % 30), 0, 0};
    ids.push_back(mixer.play(clip, {.loop = i % 7 == 0, .spatial = i % 2 == 0, .position = where}));
    // These look back at much older ids, so many calls hit voices that have ended, were stolen or
    // never started.
    if (i % 3 == 0) mixer.stop(ids[size_t(i) / 2]);
    mixer.set_position(ids[size_t(i) / 3], {1, 2, 0});
    mixer.set_parameter("sfx_vol", float(-(i % 80)));
    mixer.set_listener({float(i % 10), 0, 0});
    (void)mixer.is_playing(ids.back());
  }
  done = true;
  // The join comes first, so no mixing is under way when the flag and the voice count are read.
  audio.join();
  EXPECT_TRUE(finite_output);
  mixer.stop_all();
  EXPECT_EQ(mixer.playing_count(), 0);
}
