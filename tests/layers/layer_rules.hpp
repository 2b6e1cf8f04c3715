#pragma once
// Reads the layer order and checks every quoted #include of a source tree against it: a file may
// include headers of its own top-level folder and of folders earlier in the order, nothing later,
// and nothing from the folders that stand above the product (tests, bench, fuzz, tools).
#include <filesystem>
#include <string>
#include <vector>

namespace layers {

struct Violation {
  std::string file;  // relative to the tree's root
  int line = 0;
  std::string text;  // why the include is wrong
};

// The folder names of a LAYERS file, lowest first; '#' starts a comment.
std::vector<std::string> read_layer_order(const std::filesystem::path& layers_file);

// Every include under the layer folders of `root` that points up the order or out of the product.
std::vector<Violation> check_tree(const std::filesystem::path& root, const std::vector<std::string>& order);

}  // namespace layers
