#include "engine/platform/paths.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace {
std::string& data_path() {
  static std::string p;
  return p;
}

// Empty when `dir` exists (or could be made) as a directory we may create files in.
std::string why_unusable(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code made, asked;
  fs::create_directories(dir, made);
  if (!fs::is_directory(dir, asked)) {
    if (fs::exists(dir, asked)) return "it is not a directory";
    return "cannot create it: " + made.message();
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("cannot write into it: ") + std::strerror(errno);
  // The permission bits do not tell it all (root passes them for /proc and for a read-only
  // mount): a file is made, written and removed to be sure.
  std::string probe = dir + "/.vorlash-write-test-" + std::to_string(::getpid());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot write into it: ") + std::strerror(errno);
  const char byte = 0;
  int failure = ::write(fd, &byte, 1) == 1 ? 0 : (errno != 0 ? errno : EIO);
  if (::close(fd) != 0 && failure == 0) failure = errno;
  ::unlink(probe.c_str());
  if (failure != 0) return std::string("cannot write into it: ") + std::strerror(failure);
  return {};
}

std::string home_directory() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  // A service or a bare `env -i` start has no HOME; the account still has one.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

// The XDG base directory of user data. A relative XDG_DATA_HOME is to be ignored, as the base
// directory rules say, rather than read against wherever the game was started.
std::string user_data_home() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
  std::string home = home_directory();
  return home.empty() ? home : home + "/.local/share";
}

// Earlier builds kept their files in SDL's per-user folder, <data home>/Vorlash/Vorlash. The first
// start that finds no folder of its own takes that one over whole, so a player keeps the save.
// Empty when nothing was moved, else the folder it came from.
std::string adopt_earlier_folder(const std::string& data_home, const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path earlier = fs::path(data_home) / "Vorlash" / "Vorlash";
  if (fs::exists(dir, ec) || !fs::is_directory(earlier, ec)) return {};
  fs::rename(earlier, dir, ec);
  if (ec) return {};
  fs::remove(earlier.parent_path(), ec);  // only when it is left empty
  return earlier.string();
}
}  // namespace

DataDirectory resolve_data_directory(const std::string& override_dir) {
  DataDirectory d;
  std::string dir = override_dir;
  d.source = DataDirectory::Source::Flag;
  if (dir.empty()) {
    d.source = DataDirectory::Source::Environment;
    if (const char* env = std::getenv(kDataDirEnv); env && *env) dir = env;
  }
  if (dir.empty()) {
    d.source = DataDirectory::Source::Default;
    if (std::string data_home = user_data_home(); !data_home.empty()) {
      dir = data_home + "/vorlash";
      d.moved_from = adopt_earlier_folder(data_home, dir);
    }
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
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
