#pragma once
// Files carried inside the binary (content texts, the UI font). Paths are relative to the
// source tree, e.g. "content/rooms/1_1.json" or "fonts/DejaVuSans.ttf".
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// The bytes of an embedded file, or nothing when no file has that path.
std::optional<std::string_view> embedded_file(std::string_view path);

// Every embedded path that starts with `prefix`, in sorted order.
std::vector<std::string_view> embedded_files(std::string_view prefix);

}  // namespace engine
