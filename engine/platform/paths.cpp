/*
 * Finds the folder for persistent data, checks that it can be used and holds the path for the rest
 * of the program. resolve_data_directory() only reports its result; the caller has to hand the
 * path to set_persistent_data_path() before persistent_data_path() returns it.
 */
#include "engine/platform/paths.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {
std::string& data_path() {
  static std::string p;
  return p;
}

// Empty when `dir` exists (or could be made) as a directory we may create files in.
std::string why_unusable(const std::string& dir) {
  namespace fs = std::filesystem;
  // Two codes, so that the later probes do not overwrite the reason the creation failed.
  std::error_code made, probe;
  fs::create_directories(dir, made);
  if (!fs::is_directory(dir, probe)) {
    if (fs::exists(dir, probe)) return "it is not a directory";
    return "cannot create it: " + made.message();
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("cannot write into it: ") + std::strerror(errno);
  return {};
}
}  // namespace

DataDirectory resolve_data_directory(const std::string& override_dir) {
  DataDirectory d;
  std::string dir = override_dir;
  d.source = DataDirectory::Source::Flag;
  if (dir.empty()) {
    d.source = DataDirectory::Source::Environment;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv(kDataDirEnv); env && *env) dir = env;
  }
  if (dir.empty()) {
    d.source = DataDirectory::Source::Default;
    if (char* pref = SDL_GetPrefPath("Vorlash", "Vorlash")) {
      dir = pref;
      SDL_free(pref);
    }
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // Recorded even when the folder proves unusable, so the caller can name it in a message.
  d.asked = dir;
  if (dir.empty()) {
    d.error = "no per-user data folder could be found";
  } else {
    d.error = why_unusable(dir);
  }
  if (d.error.empty()) d.path = dir;
  return d;
}

const std::string& persistent_data_path() { return data_path(); }
void set_persistent_data_path(std::string path) { data_path() = std::move(path); }

}  // namespace engine
