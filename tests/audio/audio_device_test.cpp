/*
 * These tests drive an AudioDevice over a Mixer in its two modes: without an output, where
 * advance() turns game time into played frames, and with one, where the device's own thread pulls
 * the mix. Voices are started on the mixer, time passes through one of these two clocks, and the
 * voices' ends show how many frames went by. SDL takes its driver from the environment, so the
 * variables are set before open() is called.
 */
#include "engine/audio/audio_device.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.hpp"
#include "tests/audio/audio_test_util.hpp"

using namespace engine;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::string old_;
};

}  // namespace

TEST(AudioDevice, HeadlessNeverTouchesSdlAudioAndAdvancesVoicesWithGameTime) {
  LogCapture log;
  Mixer mixer;
  AudioDevice device(mixer);
  EXPECT_FALSE(device.open(true));
  EXPECT_FALSE(device.has_device());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(log.count_of("AUDIO: no output device (headless run)"), 1u);

  VoiceId shot = mixer.play(audio_test::constant_clip(22050, 0.1f), {});  // half a second
  VoiceId music = mixer.play(audio_test::constant_clip(4410, 0.1f), {.group = MixerGroup::Music, .loop = true});
  // A tick of 1/60 s is 735 frames, so 29 ticks play 21315 of the 22050 frames and the 30th
  // reaches the end exactly.
  for (int tick = 0; tick < 29; ++tick) device.advance(1.0 / 60);
  EXPECT_TRUE(mixer.is_playing(shot));
  device.advance(1.0 / 60);
  EXPECT_FALSE(mixer.is_playing(shot));
  EXPECT_TRUE(mixer.is_playing(music));

  // Fractions of a frame carry over instead of being lost tick after tick.
  VoiceId tiny = mixer.play(audio_test::constant_clip(100, 0.1f), {});
  // Each step is half a frame: 199 of them make 99.5 frames, one half short of the clip's 100.
  // Rounding each step by itself would end the voice too early or never.
  for (int i = 0; i < 199; ++i) device.advance(0.5 / 44100);
  EXPECT_TRUE(mixer.is_playing(tiny));
  device.advance(0.5 / 44100);
  EXPECT_FALSE(mixer.is_playing(tiny));
  // Steps that are not finite or run backwards must neither hang the call nor disturb the looping
  // voice.
  device.advance(NAN);
  device.advance(-1);
  device.advance(INFINITY);
  EXPECT_TRUE(mixer.is_playing(music));
}

TEST(AudioDevice, DummyDriverRunsNullAndLogsOnce) {
  // Declared first and so destroyed last: the old driver name returns only after the device has
  // gone.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture log;
  Mixer mixer;
  AudioDevice device(mixer);
  EXPECT_FALSE(device.open());
  EXPECT_FALSE(device.open());
  EXPECT_FALSE(device.has_device());
  EXPECT_EQ(log.count_of("AUDIO: no output device"), 1u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  VoiceId id = mixer.play(audio_test::constant_clip(441, 0.1f), {});
  // 0.01 s is 441 frames, the whole clip.
  device.advance(0.01);
  EXPECT_FALSE(mixer.is_playing(id));
}

TEST(AudioDevice, RealDevicePullsTheMixFromTheCallback) {
  // SDL's "disk" driver is a real output device that writes the stream to a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vorlash_audio_" + std::to_string(getpid()) + ".raw");
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
  LogCapture log;
  Mixer mixer;
  AudioDevice device(mixer);
  if (!device.open()) {
    std::string said;
    for (const LogMessage& m : log.messages()) said += m.text + "\n";
    FAIL() << "SDL's disk audio driver did not open (SDL2 is built without it?):\n" << said;
  }
  EXPECT_TRUE(log.contains("AUDIO: device open (disk, 44100 Hz"));
  VoiceId id = mixer.play(audio_test::constant_clip(4410, 0.5f), {.pan = 1});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The deadline turns a callback that never runs into a failed check instead of an endless wait.
  while (mixer.is_playing(id) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(mixer.is_playing(id));  // ended by the device's own clock
  // Closing comes before reading, so the stream is no longer being written when its samples are
  // counted.
  device.close();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  std::ifstream in(file, std::ios::binary);
  std::vector<float> stream;
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) stream.push_back(s);
  std::filesystem::remove(file);
  size_t right_at_level = 0, left_silent = 0;
  // Samples alternate left and right. Panned hard right, the clip must give exactly 4410 right
  // samples of 0.5, so no frame is lost or repeated, while the left side stays at zero throughout.
  for (size_t i = 0; i + 1 < stream.size(); i += 2) {
    left_silent += stream[i] == 0.f;
    right_at_level += stream[i + 1] == 0.5f;
  }
  EXPECT_EQ(right_at_level, 4410u);
  EXPECT_EQ(left_silent, stream.size() / 2);
}
