// Where the game keeps its files when no flag or VORLASH_DATA_DIR names a folder: the per-user
// folder of the XDG base directories, the same whichever copy of the program asks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/platform/paths.hpp"

namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vorlash_data_folder_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    for (const char* name : {"HOME", "XDG_DATA_HOME", engine::kDataDirEnv}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("HOME", home().c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv(engine::kDataDirEnv);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    fs::remove_all(root_);
  }
  std::string home() const { return (root_ / "home").string(); }
  fs::path root_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(DataFolder, IsTheVorlashFolderOfTheUsersDataHome) {
  struct Case {
    std::optional<std::string> xdg;  // XDG_DATA_HOME, unset when empty
    std::string expected;            // below the home folder
  } cases[] = {
      {std::nullopt, "/.local/share/vorlash"},
      {"", "/.local/share/vorlash"},
      {home() + "/elsewhere", "/elsewhere/vorlash"},
      // Relative: not a base directory at all, so not read against the current folder.
      {"relative/share", "/.local/share/vorlash"},
  };
  const fs::path start = fs::current_path();
  fs::create_directories(root_ / "cwd");
  fs::current_path(root_ / "cwd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    engine::DataDirectory d = engine::resolve_data_directory("");
    EXPECT_EQ(d.source, engine::DataDirectory::Source::Default);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.path, home() + c.expected);
    EXPECT_TRUE(fs::is_directory(d.path));
    EXPECT_EQ(d.moved_from, "");
  }
  EXPECT_TRUE(fs::is_empty(root_ / "cwd")) << "nothing made where the program was started";
  fs::current_path(start);
  // A flag or the environment still come first.
  ::setenv(engine::kDataDirEnv, (root_ / "env").c_str(), 1);
  EXPECT_EQ(engine::resolve_data_directory("").path, (root_ / "env").string());
  EXPECT_EQ(engine::resolve_data_directory((root_ / "flag").string()).path, (root_ / "flag").string());
}

TEST_F(DataFolder, TakesOverTheEarlierBuildsFolderOnceWithTheSaveInIt) {
  const fs::path share = fs::path(home()) / ".local/share";
  const fs::path earlier = share / "Vorlash" / "Vorlash";
  fs::create_directories(earlier);
  std::ofstream(earlier / "save.sav") << "the player's progress";
  std::ofstream(earlier / "window.json") << "{}";

  engine::DataDirectory d = engine::resolve_data_directory("");
  EXPECT_EQ(d.path, (share / "vorlash").string());
  EXPECT_EQ(d.moved_from, earlier.string());
  EXPECT_EQ(read_all(share / "vorlash" / "save.sav"), "the player's progress");
  EXPECT_TRUE(fs::exists(share / "vorlash" / "window.json"));
  EXPECT_FALSE(fs::exists(share / "Vorlash")) << "the emptied parent goes too";

  // Once the game has its own folder an earlier one is left alone, whatever it holds.
  fs::create_directories(earlier);
  std::ofstream(earlier / "save.sav") << "an older game";
  d = engine::resolve_data_directory("");
  EXPECT_EQ(d.moved_from, "");
  EXPECT_EQ(read_all(share / "vorlash" / "save.sav"), "the player's progress");
  EXPECT_EQ(read_all(earlier / "save.sav"), "an older game");
}

}  // namespace
