/*
 * Holds two separate paths: one builds JSON texts from the description files in memory and writes
 * them out, the other reads stored rooms back and validates them. Generation collects errors and
 * still returns the texts it could build; write_rooms does not look at those errors, so the caller
 * has to do so first. Both paths take all_room_keys as the list of rooms that must exist.
 */
#include "tools/rooms/lib/room_generator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "tools/rooms/lib/room_description.hpp"
#include "tools/rooms/lib/room_key.hpp"

namespace vorlash::rooms {

namespace fs = std::filesystem;

std::string read_text_file(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  // An empty file is still a success; only `ok` tells it from one that could not be opened.
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Generated_Rooms generate_rooms(const fs::path& src_dir) {
  Generated_Rooms out;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(src_dir, ec))
    if (entry.path().extension() == ".rooms") files.push_back(entry.path());
  if (ec) out.errors.push_back(fmt::format("{}: {}", src_dir.string(), ec.message()));
  // Directory order is unspecified; sorting keeps the error order and the winner among duplicates
  // the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    bool ok = false;
    std::string text = read_text_file(file, ok);
    if (!ok) {
      out.errors.push_back(fmt::format("{}: cannot be read", file.string()));
      continue;
    }
    Parse_Result parsed = parse_descriptions(text, file.filename().string());
    out.errors.insert(out.errors.end(), parsed.errors.begin(), parsed.errors.end());
    for (const Room_Description& room : parsed.rooms) {
      if (out.texts.count(room.key))
        out.errors.push_back(fmt::format("{}: room {} is described twice", file.filename().string(), room.key));
      // For a room described twice the later text replaces the earlier one, besides the error.
      out.texts[room.key] = level_text(finish_level(room));
    }
  }
  for (const std::string& key : all_room_keys())
    if (!out.texts.count(key)) out.errors.push_back(fmt::format("room {} has no description", key));
  return out;
}

bool write_rooms(const Generated_Rooms& rooms, const fs::path& out_dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  for (const auto& [key, text] : rooms.texts) {
    fs::path path = out_dir / (key + ".json");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      error = fmt::format("{}: cannot be written", path.string());
      return false;
    }
  }
  return true;
}

Check_Report check_content(const fs::path& content_dir) {
  auto started = std::chrono::steady_clock::now();
  Check_Report report;
  bool ok = false;
  std::string kinds_text = read_text_file(content_dir / "enemies" / "kinds.json", ok);
  std::vector<std::string> kind_errors;
  // An unreadable table becomes an empty one, so the rooms are still checked. The loop below
  // reuses `ok`, so the kinds file has to be dealt with before it.
  Kinds_Table kinds = ok ? parse_kinds(kinds_text, kind_errors) : Kinds_Table{};
  if (!ok) kind_errors.push_back("content/enemies/kinds.json cannot be read");
  for (std::string& e : kind_errors) report.violations.push_back({"kinds", std::move(e)});
  for (const std::string& key : all_room_keys()) {
    std::string text = read_text_file(content_dir / "rooms" / (key + ".json"), ok);
    // Counted before the file is tested, so missing rooms are included.
    ++report.rooms;
    if (!ok) {
      report.violations.push_back({key, "the room file is missing"});
      continue;
    }
    std::vector<Violation> v = check_room_text(key, text, kinds);
    report.violations.insert(report.violations.end(), v.begin(), v.end());
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

}  // namespace vorlash::rooms
