// The folders of the game include one another in one direction only, in the order LAYERS gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "layer_rules.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the include rules over two trees: the real sources under VORLASH_SOURCE_DIR, which must
// come back with no violations, and a tiny one that the fixture writes under the temp folder,
// which shows that the rules can both accept and report. Both go through check_tree with an order
// listed lowest folder first. describe() turns the violations found into one line each for the
// failure messages.
std::string describe(const std::vector<layers::Violation>& found) {
  std::string text;
  for (const layers::Violation& v : found) text += v.file + ":" + std::to_string(v.line) + ": " + v.text + "\n";
  return text;
}

TEST(Layers, TheOrderNamesEveryTopLevelFolderOfTheGameOnce) {
  fs::path root = VORLASH_SOURCE_DIR;
  std::vector<std::string> order = layers::read_layer_order(root / "LAYERS");
  // Stops the test here, since front() and back() below are undefined on an empty vector.
  ASSERT_FALSE(order.empty()) << "LAYERS is missing or empty";
  std::set<std::string> unique(order.begin(), order.end());
  EXPECT_EQ(unique.size(), order.size()) << "a folder is listed twice";
  for (const std::string& folder : order) EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
  EXPECT_EQ(order.front(), "engine");
  EXPECT_EQ(order.back(), "app");
}

TEST(Layers, NoProductIncludePointsUpTheOrder) {
  fs::path root = VORLASH_SOURCE_DIR;
  std::vector<layers::Violation> found = layers::check_tree(root, layers::read_layer_order(root / "LAYERS"));
  EXPECT_TRUE(found.empty()) << describe(found);
}

// A tree written for the case: each row adds one file and says whether its include breaks the order.
class LayerFixture : public testing::Test {
 protected:
  // The process id keeps test processes that run at once out of each other's tree, and clearing
  // the folder first drops files left by a run that never reached TearDown.
  void SetUp() override {
    root = fs::temp_directory_path() / ("vorlash_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* folder : {"engine/core", "game", "player", "tests"}) fs::create_directories(root / folder);
    write("engine/core/math.hpp", "#pragma once\n");
    write("game/gi.hpp", "#pragma once\n");
    write("player/player.hpp", "#pragma once\n");
  }
  void TearDown() override { fs::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is written before
  // check_tree reads it. The parent folder must already exist, because ofstream creates none.
  void write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
  fs::path root;
  std::vector<std::string> order{"engine", "game", "player"};
};

TEST_F(LayerFixture, EachIncludeIsJudgedByTheFoldersOfBothEnds) {
  struct Case {
    const char* file;
    const char* text;
    bool breaks;
  } cases[] = {
      {"game/down.cpp", "#include \"engine/core/math.hpp\"\n", false},
      {"game/own.cpp", "#include \"game/gi.hpp\"\n", false},
      {"game/relative.cpp", "#include \"gi.hpp\"\n", false},
      {"game/system.cpp", "#include <vector>\n#include <fmt/format.h>\n", false},
      {"game/up.cpp", "#include <vector>\n\n#include \"player/player.hpp\"\n", true},
      {"engine/core/up.hpp", "  #  include \"game/gi.hpp\"\n", true},
      {"player/test_code.cpp", "#include \"tests/support/util.hpp\"\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file, c.text);
    std::vector<layers::Violation> found = layers::check_tree(root, order);
    if (c.breaks) {
      ASSERT_EQ(found.size(), 1u) << describe(found);
      EXPECT_EQ(found[0].file, c.file);
      EXPECT_EQ(found[0].line, std::string(c.text).find("\n\n") != std::string::npos ? 3 : 1);
    } else {
      EXPECT_TRUE(found.empty()) << describe(found);
    }
    // Left in place, this file's violation would be found again in the next case and upset its
    // expected count.
    fs::remove(root / c.file);
  }
}

TEST_F(LayerFixture, TheMessageNamesBothFolders) {
  write("game/up.cpp", "#include \"player/player.hpp\"\n");
  std::vector<layers::Violation> found = layers::check_tree(root, order);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "includes \"player/player.hpp\": game/ is below player/ in LAYERS");
}

}  // namespace
