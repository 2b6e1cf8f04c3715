#pragma once
// How deeply a JSON text nests its brackets, counted before parsing: outside input that nests
// deeper than a reader allows is refused without handing it to a recursive parser.
#include <algorithm>
#include <climits>
#include <string_view>

namespace engine {

// The deepest bracket nesting outside string literals; stops counting once it passes `limit`.
inline int json_nesting_depth(std::string_view text, int limit = INT_MAX) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"')
      in_string = true;
    else if (c == '[' || c == '{')
      deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}')
      --depth;
    if (deepest > limit) break;
  }
  return deepest;
}

}  // namespace engine
