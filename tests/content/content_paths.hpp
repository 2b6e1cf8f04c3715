#pragma once
// Where the tests find the repository's content folder.
#include <cstdlib>
#include <filesystem>

namespace vorlash::rooms::testing {

inline std::filesystem::path source_dir() {
  const char* dir = std::getenv("VORLASH_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(".");
}

inline std::filesystem::path content_dir() { return source_dir() / "content"; }

}  // namespace vorlash::rooms::testing
