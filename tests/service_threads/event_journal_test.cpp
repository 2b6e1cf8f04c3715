// The services' JSON lines files keep to their size: rotated into one older file, whole lines only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "services/events/event_journal.hpp"

namespace vorlash {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EventJournal, RotatesAtItsCapIntoOneOlderFileOfWholeLines) {
  const fs::path dir = fs::temp_directory_path() / fmt::format("vorlash_journal_{}", ::getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "analytics.jsonl";
  constexpr size_t kCap = 1000;
  {
    EventJournal journal(file, kCap);
    for (int i = 0; i < 100; ++i) journal.append(fmt::format(R"({{"n":{},"pad":"{}"}})", i, std::string(30, 'x')));
  }
  // A second process appends to what the first left.
  EventJournal(file, kCap).append(R"({"n":100})");
  const fs::path older = EventJournal::rotated_name(file);
  EXPECT_EQ(older.filename(), "analytics.1.jsonl");
  EXPECT_LE(fs::file_size(file), kCap);
  EXPECT_LE(fs::file_size(older), kCap);
  std::vector<std::string> kept = lines_of(older), current = lines_of(file);
  kept.insert(kept.end(), current.begin(), current.end());
  ASSERT_FALSE(kept.empty());
  // The newest lines, in order and whole, end with the last one written.
  EXPECT_EQ(kept.back(), R"({"n":100})");
  for (size_t i = 1; i < kept.size() - 1; ++i)
    EXPECT_EQ(kept[i], fmt::format(R"({{"n":{},"pad":"{}"}})", 100 - (kept.size() - 1 - i), std::string(30, 'x')));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 2u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vorlash
