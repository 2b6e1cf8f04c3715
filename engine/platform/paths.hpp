#pragma once
// The persistent data directory: where the save file, service files and the log live.
#include <string>

namespace engine {

// `override_dir` (a flag) first, then VORLASH_DATA_DIR, then the platform's per-user preference
// folder. The directory is created when missing. Empty on failure (logged).
std::string resolve_data_directory(const std::string& override_dir);
// The directory chosen at start-up.
const std::string& persistent_data_path();
void set_persistent_data_path(std::string path);

}  // namespace engine
