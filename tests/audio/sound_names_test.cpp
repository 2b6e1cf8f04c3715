// Every sound the game's code asks for by a literal name is in the sound table, and each world's
// loop is its own piece of music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/audio/sound_table.hpp"

namespace {

namespace fs = std::filesystem;

// Names in Audio::Play("..."), Audio::PlayAtPosition("...", ...) and Audio::PlayMusic("...") in
// the game's folders (everything but tests, benchmarks, fuzzers and tools).
std::set<std::string> names_played_by_the_code() {
  const std::regex call(R"re(Audio::Play(AtPosition|Music)?\(\s*"([^"]*)")re");
  std::set<std::string> names;
  fs::path root = VORLASH_SOURCE_DIR;
  for (const char* folder : {"audio", "services", "game", "world", "enemies", "combat", "player", "ui", "bot", "app"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = f.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp") continue;
      std::ifstream in(f.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (std::sregex_iterator m(s.begin(), s.end(), call), end; m != end; ++m) names.insert((*m)[2].str());
    }
  }
  return names;
}

TEST(SoundNames, EveryNameTheCodePlaysIsInTheTable) {
  const std::set<std::string> names = names_played_by_the_code();
  // The scan itself works: names from the hero, the weapon and the menu are among them.
  for (const char* known : {"jump", "fall", "player_shot", "menu_theme"}) EXPECT_TRUE(names.count(known)) << known;
  const engine::SoundTable table = engine::SoundTable::load_default();
  for (const std::string& name : names) EXPECT_NE(table.find(name), nullptr) << name;
}

TEST(SoundNames, EachWorldHasItsOwnLoop) {
  const engine::SoundTable table = engine::SoundTable::load_default();
  const char* loops[] = {"world_0_theme", "world_1_theme", "world_2_theme",
                         "world_3_theme", "world_4_theme", "gameplay_theme"};
  for (const char* a : loops) {
    const engine::SoundEntry* ea = table.find(a);
    ASSERT_NE(ea, nullptr) << a;
    EXPECT_EQ(ea->group, engine::MixerGroup::Music) << a;
    EXPECT_TRUE(ea->loop) << a;
    for (const char* b : loops) {
      if (a == b) continue;
      const engine::AudioClip& x = *ea->clips.front();
      const engine::AudioClip& y = *table.find(b)->clips.front();
      // Not a copy: a different length, or samples far apart on average.
      const size_t n = std::min(x.frame_count(), y.frame_count());
      double diff = 0;
      for (size_t i = 0; i < n; ++i) diff += std::fabs(x.data()[i] - y.data()[i]);
      EXPECT_TRUE(x.frame_count() != y.frame_count() || diff / double(n) > 0.02) << a << " and " << b;
    }
  }
}

}  // namespace
