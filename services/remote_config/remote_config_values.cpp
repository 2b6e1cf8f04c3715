/*
 * Parses the service's answer into a key-to-text map, refusing it whole when it is too deep, not
 * valid JSON or not an object. The depth check must run first because it guards the parser.
 */
#include "services/remote_config/remote_config_values.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/json_nesting.hpp"

namespace vorlash {
namespace {

// ok keeps its default of false.
RemoteValuesParse refused(std::string error) {
  RemoteValuesParse result;
  result.error = std::move(error);
  return result;
}

}  // namespace

RemoteValuesParse parse_remote_values(std::string_view body) {
  if (engine::json_nesting_depth(body, kMaxRemoteJsonDepth) > kMaxRemoteJsonDepth)
    return refused(fmt::format("answer is nested deeper than {} levels", kMaxRemoteJsonDepth));
  nlohmann::json document = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return refused("answer is not valid JSON");
  if (!document.is_object())
    return refused(fmt::format("answer is not a JSON object (it is {} {})", document.is_array() ? "an" : "a",
                               document.type_name()));

  RemoteValuesParse result;
  result.ok = true;
  // For {"a":"x","b":[1, 2],"c":null} the map gets a as x without quotes and b as [1,2]; c is
  // skipped. An empty object is a success with no values.
  for (const auto& item : document.items()) {
    const nlohmann::json& value = item.value();
    if (value.is_null()) continue;
    // Replace, not throw, on broken UTF-8 inside a string: the text is only data to us.
    std::string text = value.is_string() ? value.get<std::string>()
                                         : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    result.values.insert_or_assign(item.key(), std::move(text));
  }
  return result;
}

}  // namespace vorlash
