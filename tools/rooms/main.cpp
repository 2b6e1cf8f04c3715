// vorlash_rooms: builds content/rooms/<key>.json from the descriptions in content/rooms/src, or
// with --check validates the stored rooms. --root names the repository (default: the current
// directory).
#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tools/rooms/lib/room_generator.hpp"

namespace fs = std::filesystem;
using namespace vorlash::rooms;

namespace {

// One failed description stops the run before write_rooms is called, after all the errors have
// been printed, so a partly built set is not written. The result becomes the exit code of the
// program.
int generate(const fs::path& content) {
  Generated_Rooms rooms = generate_rooms(content / "rooms" / "src");
  for (const std::string& e : rooms.errors) fmt::print(stderr, "{}\n", e);
  if (!rooms.errors.empty()) return 1;
  std::string error;
  if (!write_rooms(rooms, content / "rooms", error)) {
    fmt::print(stderr, "{}\n", error);
    return 1;
  }
  fmt::print("wrote {} rooms to {}\n", rooms.texts.size(), (content / "rooms").string());
  return 0;
}

// Violations go to standard output along with the summary, and a single one makes the exit code 1,
// so a script can judge the rooms without reading the text.
int check(const fs::path& content) {
  Check_Report report = check_content(content);
  for (const Violation& v : report.violations) fmt::print("{}: {}\n", v.key, v.what);
  fmt::print("{} rooms checked in {:.2f} s, {} violations\n", report.rooms, report.seconds, report.violations.size());
  return report.violations.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root = ".";
  bool checking = false;
  // A --root with no directory after it matches neither option and ends in the usage text with
  // code 2, distinct from the 1 for failed work.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0)
      checking = true;
    else if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
      root = argv[++i];
    else {
      fmt::print(stderr, "usage: vorlash_rooms [--root DIR] [--check]\n");
      return 2;
    }
  }
  fs::path content = root / "content";
  return checking ? check(content) : generate(content);
}
