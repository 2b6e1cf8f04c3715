// Each world's rooms play that world's loop, started by the real zone start; a world without a
// loop of its own falls back to the shared one.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/sound_table.hpp"
#include "fx/audio.hpp"
#include "fx/audio_player.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/zone_start.hpp"

namespace vorlash {
namespace {

class WorldMusicTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    audio = engine::create_object("audio_player")->add_component<AudioPlayer>();
  }
  // The music the first room of `zone` starts with.
  std::string music_of_zone(int zone) {
    GI::last_unlocked_world = zone;
    resume_or_start_zone(zone);
    EXPECT_TRUE(tick_until([] { return GI::player && GI::loading_count == 0 && !GI::is_loading; })) << zone;
    ticks(3);
    return audio->music();
  }
  AudioPlayer* audio = nullptr;
};

TEST_F(WorldMusicTest, EveryWorldsZonesStartItsOwnLoop) {
  struct Case {
    int zone;
    const char* theme;
  };
  // The tutorial, and the first and last zone of each world of five.
  const Case cases[] = {{0, "world_0_theme"},  {1, "world_1_theme"},  {5, "world_1_theme"},
                        {6, "world_2_theme"},  {10, "world_2_theme"}, {11, "world_3_theme"},
                        {15, "world_3_theme"}, {16, "world_4_theme"}, {20, "world_4_theme"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    if (&c != cases) {  // a fresh process per zone
      shut_down();
      boot();
      audio = engine::create_object("audio_player")->add_component<AudioPlayer>();
    }
    EXPECT_EQ(music_of_zone(c.zone), c.theme);
    EXPECT_TRUE(eng->mixer().is_playing(audio->poolAudioSources.at(0).audioSource)) << "on the music slot";
  }
}

TEST_F(WorldMusicTest, AWorldWithoutItsOwnLoopPlaysTheSharedOne) {
  EXPECT_EQ(Audio::WorldTheme(9), "gameplay_theme");
  EXPECT_EQ(Audio::WorldTheme(-1), "gameplay_theme");
  // A table that has only the shared loop: the zone start still finds music.
  audio->set_table(engine::SoundTable::from_json(R"({"sounds": {"gameplay_theme": {
      "group": "music", "volume": 0.5, "loop": true, "2d": true, "min_time_between_call": 0,
      "clip": {"tempo": 120, "bars": 4, "beats_per_bar": 4,
               "tracks": [{"instrument": {"wave": "sine"}, "step": 1, "notes": "A3 C4 E4 C4"}]}}}})"));
  EXPECT_EQ(music_of_zone(6), "gameplay_theme");
  engine::destroy(&audio->object());
  ticks(1);
  ASSERT_EQ(Audio::audioPlayer, nullptr);
  EXPECT_EQ(Audio::WorldTheme(1), "gameplay_theme") << "with no audio player";
}

}  // namespace
}  // namespace vorlash
