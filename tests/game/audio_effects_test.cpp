// The audio player through the engine's mixer, and the pooled effects player.
#include "engine/core/log.hpp"
#include "engine/platform/engine.hpp"
#include "fx/audio.hpp"
#include "fx/audio_player.hpp"
#include "fx/visual_effects.hpp"
#include "fx/visual_effects_player.hpp"
#include "tests/game/player_fixture.hpp"

using vorlash::AudioPlayer;

namespace {

// Each test gets a fresh AudioPlayer on an object of its own, on top of what HeroTest sets up; the
// tests read its pool and counters directly.
class AudioPlayerTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    player = engine::create_object("audio_player")->add_component<AudioPlayer>();
  }
  // Adds up the InUse flags over the whole pool, so 0 means that every source is free again.
  int busy() const {
    int n = 0;
    for (const auto& s : player->poolAudioSources) n += s.InUse;
    return n;
  }
  AudioPlayer* player = nullptr;
};

}  // namespace

TEST_F(AudioPlayerTest, VolumesAreDecibelsOnTheMixerAndReadBack) {
  // The checks below read the engine's mixer directly, so they say something about the player only
  // if it writes to that same mixer.
  ASSERT_EQ(player->Mixer, &eng->mixer());
  player->SetMusicVolume(0.5f);
  float db = 0;
  ASSERT_TRUE(eng->mixer().get_parameter("music_vol", db));
  // Half volume is -40 dB here. Taken as an amplitude ratio, 0.5 would be about -6 dB (20 * log10
  // 0.5).
  EXPECT_FLOAT_EQ(db, -40);
  EXPECT_FLOAT_EQ(player->GetMusicVolume(), 0.5f);
  player->SetSFXVolume(0);
  EXPECT_EQ(player->GetSFXVolume(), 0.f) << "off reads back as exactly 0";
  // A value above the range reads back as full volume: 7 gives 1.
  player->SetSFXVolume(7);
  EXPECT_FLOAT_EQ(player->GetSFXVolume(), 1);
  engine::LogCapture log;
  player->SetMixerVolume("nope_vol", 0.3f);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Audio mixer parameter nope_vol was not found"));
}

TEST_F(AudioPlayerTest, RepeatIntervalPoolAndMusicSlot) {
  // The count is a running total, so the checks use the difference from here: 1 after two calls
  // close together, 2 after the third.
  const int before = player->plays();
  player->PlayAtPosition("player_shot", {0, 0, 0}, nullptr);
  player->PlayAtPosition("player_shot", {0, 0, 0}, nullptr);  // within its 0.05 s
  EXPECT_EQ(player->plays() - before, 1);
  // Long enough to get past the repeat interval, or the third call would be dropped like the
  // second.
  tick(6);
  player->PlayAtPosition("player_shot", {0, 0, 0}, nullptr);
  EXPECT_EQ(player->plays() - before, 2);
  tick(60);
  EXPECT_EQ(busy(), 0) << "sources free themselves once their clip has played";

  // Music takes slot 0 whatever plays there.
  player->PlayAtPosition("coin", {0, 0, 0}, nullptr);
  ASSERT_TRUE(player->poolAudioSources[0].InUse);
  // The voice is copied before the music starts, because slot 0 holds the music's voice afterwards
  // and the coin's could no longer be asked about.
  engine::VoiceId effect = player->poolAudioSources[0].audioSource;
  player->PlayMusic("gameplay_theme");
  EXPECT_FALSE(eng->mixer().is_playing(effect));
  EXPECT_TRUE(eng->mixer().is_playing(player->poolAudioSources[0].audioSource));
  // Ten times the wait that freed the effects' sources above.
  tick(600);
  EXPECT_TRUE(player->poolAudioSources[0].InUse) << "a looping piece keeps its source";
  player->PlayAtPosition("coin", {0, 0, 0}, nullptr);
  EXPECT_GE(player->poolAudioSources.size(), 2u) << "the next sound takes another source";

  engine::LogCapture log;
  player->Play("no_such_sound");
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No clip found with name: no_such_sound"));
}

TEST_F(AudioPlayerTest, EveryFightSoundIsInTheTable) {
  for (const char* name : {"player_shot", "hit", "crit", "explosion", "enemy_shot", "death_sound", "run_lost",
                           "take_damage", "coin", "level_up", "room_clear", "exit_open", "jump", "fall", "dash"})
    EXPECT_NE(player->table().find(name), nullptr) << name;
}

TEST_F(HeroTest, EffectsByNameArePooledAndScaled) {
  auto* vfx = engine::create_object("vfx_player")->add_component<vorlash::VisualEffectsPlayer>();
  // Adding the component is enough to set the static pointer.
  ASSERT_EQ(vorlash::VisualEffects::vfx_player, vfx);
  engine::Object* a = vorlash::VisualEffects::SpawnAtPosition("grenade_explosion", {2, 3, 0}, nullptr, 2);
  ASSERT_NE(a, nullptr);
  auto* look = a->get_component<vorlash::EffectLook>();
  EXPECT_EQ(look->radius, 2.f);
  EXPECT_EQ(a->transform().position(), (engine::Vec3{2, 3, 0}));
  tick(60);
  EXPECT_FALSE(a->active_self()) << "it ends by itself";
  EXPECT_EQ(vfx->idle_count(), 1u);
  // A different effect name gets the same object back, so idle objects are shared between effects
  // rather than kept per name.
  EXPECT_EQ(vorlash::VisualEffects::SpawnAtPosition("hit_spark", {0, 0, 0}), a) << "and is reused";
  engine::LogCapture log;
  EXPECT_EQ(vorlash::VisualEffects::SpawnAtPosition("no_such_effect", {0, 0, 0}), nullptr);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Key not found in the dictionary of vfx: no_such_effect"));
  for (const char* name : {"enemy_death", "ice", "ice_cube", "poison", "dark", "holy", "fire_5", "bolt", "rocket_jump",
                           "grenade_explosion", "priest_heal", "summon_portal", "undead_ressurrection", "jump",
                           "muzzle_flash", "hit_spark", "coin_sparkle", "landing"})
    EXPECT_NE(vorlash::find_effect(name), nullptr) << name;
}
