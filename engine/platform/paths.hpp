#pragma once
// The persistent data directory: where the save file, service files and the log live.
#include <string>

namespace engine {

struct DataDirectory {
  enum class Source { Flag, Environment, Default };
  std::string path;   // a directory we can write into; empty when there is none
  std::string error;  // why `path` is empty
  Source source = Source::Default;
  std::string asked;       // what the flag or environment named (or the per-user folder)
  std::string moved_from;  // the earlier builds' folder, when this start moved it to `path`
};

inline constexpr const char* kDataDirEnv = "VORLASH_DATA_DIR";

// `override_dir` (a flag) first, then VORLASH_DATA_DIR, then the per-user folder
// $XDG_DATA_HOME/vorlash (~/.local/share/vorlash without it), one rule for a build run where it
// was built and for the installed game, so both play the same save. The directory is created when
// missing and must be a directory we can write into; the caller says what happens when it is not
// (nothing is logged here).
DataDirectory resolve_data_directory(const std::string& override_dir);
// The directory chosen at start-up.
const std::string& persistent_data_path();
void set_persistent_data_path(std::string path);

}  // namespace engine
