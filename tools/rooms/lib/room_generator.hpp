#pragma once
// From the description files to the stored texts, and the check of a whole content tree.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/rooms/lib/room_validator.hpp"

namespace vorlash::rooms {

struct Generated_Rooms {
  std::map<std::string, std::string> texts;  // key -> compact Level JSON
  std::vector<std::string> errors;           // parse errors, duplicate or missing rooms
};

// Reads every "*.rooms" file of `src_dir` (in name order) and builds the text of each room.
Generated_Rooms generate_rooms(const std::filesystem::path& src_dir);

// Writes content/rooms/<key>.json for every generated room; false (with a message) on failure.
bool write_rooms(const Generated_Rooms& rooms, const std::filesystem::path& out_dir, std::string& error);

struct Check_Report {
  std::vector<Violation> violations;
  int rooms = 0;
  double seconds = 0;
};

// Validates content/rooms/<key>.json for every shipped key against content/enemies/kinds.json
// under `content_dir`. Missing files and a broken kinds table are violations too.
Check_Report check_content(const std::filesystem::path& content_dir);

std::string read_text_file(const std::filesystem::path& path, bool& ok);

}  // namespace vorlash::rooms
