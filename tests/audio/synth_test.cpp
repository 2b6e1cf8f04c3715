/*
 * These tests render sounds from recipes and measure the samples, then load whole sound tables
 * from JSON and check what is kept, defaulted or rejected. Pitch is measured by counting zero
 * crossings and loudness by RMS over chosen windows, so most checks depend on where a note, its
 * attack and its release fall in frames at 44100 Hz. The table tests also capture the log, because
 * a bad entry is reported there and skipped while the rest of the table still loads.
 */
#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/sound_table.hpp"
#include "engine/audio/synth_recipe.hpp"
#include "engine/core/log.hpp"

using namespace engine;

namespace {

// Upward zero crossings per second: the pitch of a plain tone.
double measured_frequency(const AudioClip& clip, size_t from, size_t to) {
  // Zero counts as positive, so a wave that touches zero on its way up is counted once. The result
  // is coarse: over 22050 frames one crossing more or less is 2 Hz, over 4410 frames it is 10 Hz,
  // and the tolerances of the callers allow for that.
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += clip.data()[i - 1] < 0 && clip.data()[i] >= 0;
  return crossings * double(AudioClip::kSampleRate) / double(to - from);
}

// The range is half open and must not be empty, since its length is the divisor. The sum is kept
// in double so that long clips don't lose their small terms.
float rms(const AudioClip& clip, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(clip.data()[i]) * clip.data()[i];
  return float(std::sqrt(sum / double(to - from)));
}

}  // namespace

TEST(NoteNames, MapToEqualTemperament) {
  struct Case {
    const char* name;
    float hz;
  };
  // The octave number belongs to the letter and the accidental is applied afterwards, so Cb4 is
  // the B just below C4, at 246.942 Hz, and not a note near the top of octave 4.
  const Case cases[] = {{"A4", 440.f},     {"A3", 220.f},   {"C4", 261.626f}, {"C#5", 554.365f},
                        {"Bb2", 116.541f}, {"E2", 82.407f}, {"Cb4", 246.942f}};
  for (const Case& c : cases) {
    float hz = 0;
    ASSERT_TRUE(note_frequency(c.name, hz)) << c.name;
    EXPECT_NEAR(hz, c.hz, 0.01f) << c.name;
  }
  float hz = 0;
  // A name needs a capital letter from A to G, an optional accidental and then an octave in range,
  // with nothing after it. "A#" lacks the octave and "A4#" has its parts in the wrong order.
  for (const char* bad : {"", "H4", "A", "A9", "a4", "A#", "A4#", "x"}) EXPECT_FALSE(note_frequency(bad, hz)) << bad;
}

TEST(Synth, WavesHaveTheirPitchLengthAndEnvelope) {
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
    ClipRecipe recipe;
    // At 441 Hz one period is exactly 100 frames. The attack lies inside the duration and the
    // release follows it, so the clip lasts 1.0 + 0.5 s, or 66150 frames.
    recipe.layers.push_back({.wave = wave,
                             .freq = 441,
                             .duration = 1.0f,
                             .env = {.attack = 0.1f, .decay = 0, .sustain = 1, .release = 0.5f}});
    AudioClipPtr clip = Synth::render(recipe, "tone");
    EXPECT_NEAR(clip->length_seconds(), 1.5, 1e-3) << int(wave);
    // The recipe sets no peak, so the clip is scaled to the default of 0.8 whatever the wave's
    // shape.
    EXPECT_NEAR(clip->peak(), 0.8f, 1e-4f);
    // This window starts after the attack and ends where the release begins, so the level is
    // steady.
    EXPECT_NEAR(measured_frequency(*clip, 22050, 44100), 441, 3) << int(wave);
    // Attack rises, sustain holds, release falls to silence.
    EXPECT_LT(rms(*clip, 0, 441), rms(*clip, 4410, 4851) * 0.3f);
    // These are the last 150 frames of the release, where almost nothing may be left.
    EXPECT_LT(rms(*clip, 66000, 66150), 0.01f);
  }
  ClipRecipe sweep;
  sweep.layers.push_back({.wave = Wave::Sine,
                          .freq = 200,
                          .freq_end = 800,
                          .duration = 1.0f,
                          .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}});
  AudioClipPtr up = Synth::render(sweep, "sweep");
  // The first and last tenth of a second are measured apart, because an average over the whole
  // sweep would hide whether the pitch moves at all.
  EXPECT_LT(measured_frequency(*up, 0, 4410), 260);
  EXPECT_GT(measured_frequency(*up, 39690, 44100), 700);
}

TEST(Synth, LowPassQuietensHighNoiseAndNoiseIsDeterministic) {
  ClipRecipe bright, dark;
  OscLayer noise{.wave = Wave::Noise, .freq = 0, .duration = 0.5f, .seed = 7};
  bright.layers.push_back(noise);
  // A peak of 0 leaves the level as it was rendered. With scaling on, both clips would be brought
  // to the same peak and the loss from the filter would be masked.
  bright.peak = 0;
  // The layer was copied into the first recipe, so this changes only the second. Both keep the
  // same seed and therefore filter the same noise.
  noise.lowpass = 300;
  dark.layers.push_back(noise);
  dark.peak = 0;
  AudioClipPtr b = Synth::render(bright, "b"), d = Synth::render(dark, "d");
  EXPECT_LT(rms(*d, 4410, 17640), rms(*b, 4410, 17640) * 0.3f);
  AudioClipPtr again = Synth::render(bright, "b");
  ASSERT_EQ(again->frame_count(), b->frame_count());
  // The samples must match exactly, not just closely: one seed gives one sequence.
  EXPECT_TRUE(std::equal(b->data(), b->data() + b->frame_count(), again->data()));
}

TEST(Synth, LoopingSequenceHasItsBarLengthAndWrapsItsTail) {
  // 120 bpm, 2 bars of 4: exactly 4 s, with a note whose release crosses the loop point.
  const char* recipe = R"({"tempo": 120, "bars": 2, "peak": 0.5, "tracks": [
      {"instrument": {"wave": "triangle", "env": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.3}},
       "step": 1, "gate": 1, "notes": "C4 . E4 - G4 . . C5"}]})";
  // With a step of one beat the eight symbols fill the eight beats, each 0.5 s or 22050 frames. A
  // dot is a rest and a dash holds the previous note. The tail past the end is folded back, so the
  // clip keeps exactly 176400 frames.
  AudioClipPtr clip = Synth::clip_from_json(recipe, "loop", true);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frame_count(), size_t(4 * 44100));
  EXPECT_NEAR(clip->peak(), 0.5f, 1e-4f);
  // Beat 2 is a rest; beat 3 holds E4 through beat 4 ("-").
  EXPECT_LT(rms(*clip, 22050 + 17000, 22050 + 22050), 0.05f);
  EXPECT_GT(rms(*clip, 44100 + 2000, 44100 + 20000), 0.1f);
  EXPECT_GT(rms(*clip, 66150 + 2000, 66150 + 20000), 0.1f);
  // E4 spans frames 44100 to 88200. Leaving out 2000 frames at each end keeps its attack and its
  // neighbours out of the count.
  EXPECT_NEAR(measured_frequency(*clip, 44100 + 2000, 88200 - 2000), 329.6, 4);
  // The last note (C5 on beat 8, to the end) rings on over the start of the loop.
  EXPECT_GT(rms(*clip, 0, 2000), rms(*clip, 22050 + 6000, 22050 + 8000) + 0.05f);
}

TEST(SoundTable, EveryGameSoundSynthesisesQuicklyToASaneClip) {
  LogCapture log;
  SoundTable table = SoundTable::load_default();
  // A rejected entry would only be missing from the table, so the log is checked as well as the
  // names below.
  EXPECT_FALSE(log.contains(LogLevel::Error, "AUDIO")) << (log.messages().empty() ? "" : log.messages()[0].text);
  for (const char* name : {"player_shot", "take_damage", "jump", "fall", "level_up", "coin", "death_sound", "run_lost",
                           "win", "menu_theme", "gameplay_theme", "world_0_theme", "world_1_theme", "world_2_theme",
                           "world_3_theme", "world_4_theme"})
    EXPECT_NE(table.find(name), nullptr) << name;
  for (const SoundEntry& e : table.entries()) {
    SCOPED_TRACE(e.name);
    ASSERT_FALSE(e.clips.empty());
    const bool music = e.group == MixerGroup::Music;
    // Looping and the music group go together in both directions: no effect loops, and no music
    // plays just once.
    EXPECT_EQ(music, e.loop);
    for (const AudioClipPtr& clip : e.clips) {
      EXPECT_GT(clip->peak(), 0.3f);
      EXPECT_LE(clip->peak(), 1.0f);
      EXPECT_GT(rms(*clip, 0, clip->frame_count()), 0.01f);
      if (music) {
        EXPECT_GE(clip->length_seconds(), 8.0);
        EXPECT_LE(clip->length_seconds(), 16.0);
        // A seamless loop: no jump between its last and first sample.
        EXPECT_LT(std::fabs(clip->data()[0] - clip->data()[clip->frame_count() - 1]), 0.1f);
      } else {
        EXPECT_GE(clip->length_seconds(), 0.03);
        EXPECT_LE(clip->length_seconds(), 4.0);
        // Effects fade out instead of stopping with a click.
        EXPECT_LT(std::fabs(clip->data()[clip->frame_count() - 1]), 0.02f);
      }
      // An assertion here stops at the first bad sample instead of reporting thousands of them.
      for (size_t i = 0; i < clip->frame_count(); ++i) ASSERT_TRUE(std::isfinite(clip->data()[i]));
    }
    EXPECT_GE(e.volume, 0.f);
    EXPECT_LE(e.volume, 1.f);
  }
#if defined(NDEBUG)
  EXPECT_LT(table.build_seconds(), 1.0);
#else
  EXPECT_LT(table.build_seconds(), 5.0);  // debug and sanitizer builds run several times slower
#endif
  std::printf("[ synth    ] %zu sounds in %.1f ms\n", table.entries().size(), table.build_seconds() * 1000);
}

TEST(SoundTable, ReadsTheFieldsTheGameNeeds) {
  LogCapture log;
  // The two entries differ on purpose: "zap" sets its fields and uses one clip with variants,
  // while "tune" leaves most of them out and lists two clips.
  SoundTable table = SoundTable::from_json(R"({"sounds": {
      "zap": {"group": "sfx", "volume": 0.4, "loop": false, "2d": false, "min_time_between_call": 0.25,
              "clip": {"variants": [1, 1.5], "layers": [{"wave": "square", "freq": 600, "duration": 0.1}]}},
      "tune": {"group": "music", "loop": true, "clips": [{"layers": [{"duration": 1}]},
                                                        {"layers": [{"duration": 2}]}]}}})");
  const SoundEntry* zap = table.find("zap");
  ASSERT_NE(zap, nullptr);
  EXPECT_EQ(zap->group, MixerGroup::Sfx);
  EXPECT_FLOAT_EQ(zap->volume, 0.4f);
  EXPECT_FALSE(zap->loop);
  EXPECT_FALSE(zap->is_2d);
  EXPECT_FLOAT_EQ(zap->min_time_between_call, 0.25f);
  // Two variant factors turn the one recipe into two clips.
  ASSERT_EQ(zap->clips.size(), 2u);
  const double low = measured_frequency(*zap->clips[0], 0, 4000);
  // The factor multiplies the pitch, 600 Hz against 900 Hz. The window of 4000 frames stays inside
  // the 0.1 s duration, which is 4410 frames.
  EXPECT_NEAR(measured_frequency(*zap->clips[1], 0, 4000) / low, 1.5, 0.05);
  const SoundEntry* tune = table.find("tune");
  ASSERT_NE(tune, nullptr);
  EXPECT_EQ(tune->group, MixerGroup::Music);
  EXPECT_FLOAT_EQ(tune->volume, 1.f);
  EXPECT_TRUE(tune->is_2d);
  ASSERT_EQ(tune->clips.size(), 2u);
  // The 0.05 s beyond the duration of 2 is the release that a layer has when it gives no envelope.
  EXPECT_NEAR(tune->clips[1]->length_seconds(), 2.05, 1e-3);
  EXPECT_EQ(table.find("nothing"), nullptr);
  EXPECT_FALSE(log.contains(LogLevel::Error, "AUDIO"));
}

TEST(SoundTable, MalformedSoundsAreLoggedAndSkipped) {
  struct Case {
    const char* entry;
    const char* logged;
  };
  // An empty layer {} is valid and takes its defaults, so each entry fails for the one reason
  // named beside it. Layers and tracks are numbered from 1 in the messages: the -5 sits in the
  // second layer. At 20 bpm a beat lasts 3 s, so 64 bars of 4 come to 768 s, over the limit.
  const Case cases[] = {
      {R"("x")", "is not an object"},
      {R"({"clip": {"layers": [{}]}})", "'group' missing"},
      {R"({"group": "voice", "clip": {"layers": [{}]}})", "unknown group 'voice'"},
      {R"({"group": "sfx"})", "exactly one of 'clip' and 'clips'"},
      {R"({"group": "sfx", "clips": []})", "'clips' is not a list"},
      {R"({"group": "sfx", "volume": "loud", "clip": {"layers": [{}]}})", "'volume'"},
      {R"({"group": "sfx", "lop": true, "clip": {"layers": [{}]}})", "unknown key 'lop'"},
      {R"({"group": "sfx", "clip": {}})", "neither 'layers' nor 'tracks'"},
      {R"({"group": "sfx", "clip": {"layers": {}}})", "'layers' is not a list"},
      {R"({"group": "sfx", "clip": {"layers": [{"wave": "sawtooth"}]}})", "layer 1: unknown wave 'sawtooth'"},
      {R"({"group": "sfx", "clip": {"layers": [{}, {"freq": -5}]}})", "layer 2: 'freq' = -5 is outside"},
      {R"({"group": "sfx", "clip": {"layers": [{"duration": 1e9}]}})", "'duration'"},
      {R"({"group": "sfx", "clip": {"layers": [{"env": {"sustain": 2}}]}})", "layer 1 env: 'sustain'"},
      {R"({"group": "sfx", "clip": {"layers": [{"gain": null}]}})", "'gain' is not a number"},
      {R"({"group": "sfx", "clip": {"tracks": [{"instrument": {}, "notes": "C4"}]}})", "tracks need a 'tempo'"},
      {R"({"group": "sfx", "clip": {"bars": 2, "layers": [{}]}})", "'bars' needs a 'tempo'"},
      {R"({"group": "sfx", "clip": {"tempo": 20, "bars": 64, "layers": [{}]}})", "longer than the longest"},
      {R"({"group": "sfx", "clip": {"tempo": 90, "tracks": [{"instrument": {}, "notes": "C4 H2"}]}})",
       "track 1: unknown note 'H2'"},
      {R"({"group": "sfx", "clip": {"tempo": 90, "tracks": [{"notes": "C4"}]}})", "has no 'instrument'"},
      {R"({"group": "sfx", "clip": {"tempo": 90, "tracks": [{"instrument": {}, "notes": " "}]}})", "no notes"},
      {R"({"group": "sfx", "clip": {"variants": [9], "layers": [{}]}})", "variant factors"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier message from satisfying a later check.
    LogCapture log;
    const std::string good = R"("good": {"group": "sfx", "clip": {"layers": [{}]}})";
    // The bad entry sits beside a good one in the same object, which shows that skipping it does
    // not drop its neighbour.
    const std::string text = R"({"sounds": {)" + good + R"(, "bad": )" + c.entry + "}}";
    SoundTable table = SoundTable::from_json(text, "test table");
    EXPECT_NE(table.find("good"), nullptr) << c.entry;
    EXPECT_EQ(table.find("bad"), nullptr) << c.entry;
    EXPECT_TRUE(log.contains(LogLevel::Error, "AUDIO: sound 'bad' in test table skipped")) << c.entry;
    EXPECT_TRUE(log.contains(LogLevel::Error, c.logged))
        << c.entry << " logged: " << (log.messages().empty() ? "" : log.messages().front().text);
  }
}

TEST(SoundTable, BrokenTextGivesAnEmptyTableAndALoggedError) {
  // The inputs range from text that is not JSON to valid JSON of the wrong shape: a list at the
  // root, "sounds" as a list, or no "sounds" at all. They all end in the same message and a table
  // that can still be queried.
  for (const char* text : {"", "{", "[1, 2]", R"({"sounds": []})", R"({"noises": {}})", "\xff\xfe"}) {
    LogCapture log;
    SoundTable table = SoundTable::from_json(text, "broken");
    EXPECT_TRUE(table.entries().empty()) << text;
    EXPECT_TRUE(log.contains(LogLevel::Error, "AUDIO: broken is not a sound table")) << text;
  }
  LogCapture log;
  // A single clip that can't be made comes back as null, not as an empty clip, so callers must
  // check the result.
  EXPECT_EQ(Synth::clip_from_json("{nope", "c"), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "AUDIO: clip 'c' not made: not valid JSON"));
}
