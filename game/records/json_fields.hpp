#pragma once
// Tolerant readers and writers shared by every content record. A reader either stores a valid
// value in `out` or logs why the field was refused and leaves `out` untouched, so a record keeps its
// defaults for whatever a text gets wrong. Nothing here throws.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace vorlash::json_fields {

using Json = nlohmann::ordered_json;

// Longest array a record accepts; longer ones are refused whole (content never comes close).
inline constexpr size_t kMaxArrayLength = 10000;
// Deepest nesting a document may have; our texts need five levels.
inline constexpr int kMaxDepth = 64;

// Parses a whole document. Empty text, text that is not JSON or nests too deep is logged with
// `what` (the record's name) and gives nothing. A JSON null gives nothing without a log line.
std::optional<Json> parse_document(std::string_view text, std::string_view what);

// Same as parse_document, and also insists on an object at the top.
std::optional<Json> parse_object(std::string_view text, std::string_view what);

// Field readers: absent keys are silent, present keys of the wrong shape are logged.
bool read_field(const Json& obj, std::string_view key, int& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, float& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, std::string& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, engine::Vec2& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, engine::Vec3& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, engine::Vec4& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, std::vector<int>& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, std::vector<float>& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, std::vector<std::string>& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, std::vector<engine::Vec2>& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, std::vector<engine::Vec3>& out, std::string_view what);
bool read_field(const Json& obj, std::string_view key, std::vector<engine::Vec4>& out, std::string_view what);

// Value conversions used by the readers above (and by records with their own element types).
std::optional<int> as_int(const Json& value);
std::optional<float> as_float(const Json& value);
// A number written as text, the way enemy tuning carries it: "850", ".05", "2". Surrounding
// blanks are allowed; anything else, or a value that is not finite as a float, gives nothing.
std::optional<float> float_from_text(std::string_view text);

// Looks up `key` and checks it is an array of at most kMaxArrayLength elements; logs otherwise.
const Json* find_array(const Json& obj, std::string_view key, std::string_view what);

// A float as the shortest decimal that reads back to the same float (0.05f is 0.05, not
// 0.05000000074505806), kept as a JSON floating-point number.
Json float_value(float value);
Json vec_value(engine::Vec2 v);
Json vec_value(engine::Vec3 v);
Json vec_value(engine::Vec4 v);

// Compact text of a value. Bytes that are not UTF-8 are replaced instead of throwing.
std::string dump(const Json& value);

// Logs a refused field in one shape so logs can be searched by record and field.
void log_refused(std::string_view what, std::string_view key, std::string_view reason);

}  // namespace vorlash::json_fields
