#pragma once
// Folders a test program makes under the temporary directory go when it ends, so repeated runs do
// not fill the disk; after a failed test they stay, to look at what was left there.
#include <filesystem>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

struct ScratchFolders {
  std::vector<std::filesystem::path> made;
  ScratchFolders() = default;
  ScratchFolders(const ScratchFolders&) = delete;
  ScratchFolders& operator=(const ScratchFolders&) = delete;
  ~ScratchFolders() {
    if (::testing::UnitTest::GetInstance()->failed_test_count() > 0) return;
    std::error_code ignored;
    for (const auto& dir : made) std::filesystem::remove_all(dir, ignored);
  }
};

// Adds `dir` to the folders removed at the end, once.
inline void remove_at_exit(const std::filesystem::path& dir) {
  static ScratchFolders folders;
  for (const auto& made : folders.made)
    if (made == dir) return;
  folders.made.push_back(dir);
}
