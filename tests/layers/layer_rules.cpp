/*
 * Checks that source files include only from their own folder or from layers listed earlier, and
 * reports each include that breaks this. The layer file is read first into an ordered list of
 * folder names, lowest layer first, and a name's index there is its rank. The tree check then
 * walks those folders and scans their sources line by line, appending to one shared result list.
 * Only the text of the include lines is examined, with no preprocessing.
 */
#include "layer_rules.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <regex>
#include <string_view>

namespace layers {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kAboveProduct{"tests", "bench", "fuzz", "tools"};

// Dropping the carriage return lets a layer file with Windows line endings give the same folder
// names.
std::string trim(const std::string& s) {
  size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::optional<size_t> rank_of(const std::vector<std::string>& order, const std::string& folder) {
  auto it = std::find(order.begin(), order.end(), folder);
  if (it == order.end()) return std::nullopt;
  return static_cast<size_t>(it - order.begin());
}

bool is_source(const fs::path& p) {
  std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".hpp" || ext == ".h" || ext == ".cc" || ext == ".inl";
}

// The top-level folder an include names, or empty for a path relative to the including file
// (which then stays in the including file's own folder).
std::string included_folder(const fs::path& root, const fs::path& file, const std::string& target) {
  // A file found beside the including one wins, even when its first path part is also the name of
  // a top-level folder.
  if (fs::exists(file.parent_path() / target)) return {};
  size_t slash = target.find('/');
  if (slash == std::string::npos) return {};
  std::string first = target.substr(0, slash);
  return fs::is_directory(root / first) ||
                 std::find(kAboveProduct.begin(), kAboveProduct.end(), first) != kAboveProduct.end()
             ? first
             : std::string{};
}

void check_file(const fs::path& root, const fs::path& file, const std::string& own_folder,
                const std::vector<std::string>& order, std::vector<Violation>& out) {
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::ifstream in(file);
  std::string line;
  // The dereference needs own_folder to be in order; check_tree passes only names taken from that
  // list.
  size_t own_rank = *rank_of(order, own_folder);
  std::string relative = fs::relative(file, root).generic_string();
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, include_line)) continue;
    std::string target = m[1];
    std::string folder = included_folder(root, file, target);
    if (folder.empty() || folder == own_folder) continue;
    // Tested before the rank, so these folders are reported without having to be listed as layers.
    if (std::find(kAboveProduct.begin(), kAboveProduct.end(), folder) != kAboveProduct.end()) {
      out.push_back({relative, number, "includes \"" + target + "\" from " + folder + "/, which is not product code"});
      continue;
    }
    std::optional<size_t> rank = rank_of(order, folder);
    if (!rank) continue;  // a folder outside the layers (generated content, third-party code)
    // With the order engine, game, ui, a file in game (rank 1) may include engine (0), but
    // including ui (2) is reported.
    if (*rank > own_rank)
      out.push_back(
          {relative, number, "includes \"" + target + "\": " + own_folder + "/ is below " + folder + "/ in LAYERS"});
  }
}

}  // namespace

std::vector<std::string> read_layer_order(const fs::path& layers_file) {
  std::ifstream in(layers_file);
  std::vector<std::string> order;
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find gives npos and substr keeps the whole line; blank and comment-only lines
    // trim to nothing and take no rank.
    std::string name = trim(line.substr(0, line.find('#')));
    if (!name.empty()) order.push_back(name);
  }
  return order;
}

std::vector<Violation> check_tree(const fs::path& root, const std::vector<std::string>& order) {
  std::vector<Violation> out;
  for (const std::string& folder : order) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
      if (entry.is_regular_file() && is_source(entry.path())) files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) check_file(root, file, folder, order, out);
  }
  return out;
}

}  // namespace layers
