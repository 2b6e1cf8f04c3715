#pragma once
// Turns the service's answer into key -> JSON text. The answer is one JSON object. A value that is a
// JSON string is the text itself (how the service normally stores records: "{\"w\":[...]}"). A value
// that is an object, array, number or boolean is accepted too and kept as its compact serialised
// text, so a hand-written answer may embed records directly. A null value counts as "no such key".
#include <map>
#include <string>
#include <string_view>

namespace vorlash {

struct RemoteValuesParse {
  bool ok = false;
  std::string error;  // why the answer was refused, when !ok
  std::map<std::string, std::string> values;
};

// Nesting deeper than this is refused before parsing, so a hostile answer cannot exhaust the
// stack in the parser or later when a value is serialised.
inline constexpr int kMaxRemoteJsonDepth = 64;

RemoteValuesParse parse_remote_values(std::string_view body);

}  // namespace vorlash
