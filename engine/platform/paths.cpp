#include "engine/platform/paths.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {
std::string& data_path() {
  static std::string p;
  return p;
}
}  // namespace

std::string resolve_data_directory(const std::string& override_dir) {
  std::string dir = override_dir;
  if (dir.empty())
    if (const char* env = std::getenv("VORLASH_DATA_DIR"); env && *env) dir = env;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("Vorlash", "Vorlash")) {
      dir = pref;
      SDL_free(pref);
    }
  }
  if (dir.empty()) {
    Log::error("FILEIO: No persistent data directory could be found");
    return {};
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::errorf("FILEIO: [{}] Could not create the data directory: {}", dir, ec.message());
    return {};
  }
  return dir;
}

const std::string& persistent_data_path() { return data_path(); }
void set_persistent_data_path(std::string path) { data_path() = std::move(path); }

}  // namespace engine
