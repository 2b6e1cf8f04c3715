/*
 * Turns JSON text into typed values and back for the content records. Text first passes the blank,
 * depth and syntax checks of parse_document; the field readers then look up a key, convert its
 * value with as_int, as_float or a vector reader, and assign the output last, after everything has
 * been accepted. Array readers share one template that collects into a temporary vector. The
 * writing half turns floats and vectors into values that these same readers accept, as long as the
 * numbers are finite.
 */
#include "game/records/json_fields.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/json_nesting.hpp"
#include "engine/core/log.hpp"

namespace vorlash::json_fields {
namespace {

bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// A container that is not an object counts as one without the key, so callers stay silent about
// it. The pointer refers into `obj` and must not outlive it.
const Json* find_key(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Each part pairs a JSON name with a pointer to member, so one body serves vectors of two, three
// and four components. Names outside the list are ignored.
template <class V>
bool read_vec_components(const Json& value, V& out, std::initializer_list<std::pair<const char*, float V::*>> parts,
                         std::string_view what, std::string_view key) {
  if (!value.is_object()) {
    log_refused(what, key, "is not a vector object");
    return false;
  }
  // Working on a copy of the current value lets a missing component keep its default, while a bad
  // one discards the whole attempt. With `out` at (1, 2), {"x": 5} gives (5, 2), but {"x": 5, "y":
  // "a"} leaves (1, 2).
  V v = out;
  for (const auto& [name, member] : parts) {
    auto it = value.find(name);
    if (it == value.end()) continue;
    std::optional<float> f = as_float(*it);
    if (!f) {
      log_refused(what, key, std::string("has a bad component ") + name);
      return false;
    }
    v.*member = *f;
  }
  out = v;
  return true;
}

bool read_vec(const Json& value, engine::Vec2& out, std::string_view what, std::string_view key) {
  return read_vec_components<engine::Vec2>(value, out, {{"x", &engine::Vec2::x}, {"y", &engine::Vec2::y}}, what, key);
}
bool read_vec(const Json& value, engine::Vec3& out, std::string_view what, std::string_view key) {
  return read_vec_components<engine::Vec3>(
      value, out, {{"x", &engine::Vec3::x}, {"y", &engine::Vec3::y}, {"z", &engine::Vec3::z}}, what, key);
}
bool read_vec(const Json& value, engine::Vec4& out, std::string_view what, std::string_view key) {
  return read_vec_components<engine::Vec4>(
      value, out, {{"x", &engine::Vec4::x}, {"y", &engine::Vec4::y}, {"z", &engine::Vec4::z}, {"w", &engine::Vec4::w}},
      what, key);
}

// Reads every element with `convert`; one bad element refuses the whole field.
template <class T, class Convert>
bool read_array(const Json& obj, std::string_view key, std::vector<T>& out, std::string_view what, Convert convert) {
  const Json* array = find_array(obj, key, what);
  if (!array) return false;
  std::vector<T> values;
  values.reserve(array->size());
  for (const Json& element : *array) {
    std::optional<T> v = convert(element);
    if (!v) {
      log_refused(what, key, "has an element of the wrong type");
      return false;
    }
    values.push_back(std::move(*v));
  }
  // Reached after every element has converted, so `out` holds either the complete new array or its
  // old content, never a mixture. An empty array is valid and clears `out`.
  out = std::move(values);
  return true;
}

// A component missing from an element takes the value of a fresh `V`, not of an element previously
// in `out`. A bad element is logged twice: by read_vec with the exact cause and by read_array for
// the field.
template <class V>
bool read_vec_array(const Json& obj, std::string_view key, std::vector<V>& out, std::string_view what) {
  return read_array<V>(obj, key, out, what, [&](const Json& element) -> std::optional<V> {
    V v{};
    if (!read_vec(element, v, what, key)) return std::nullopt;
    return v;
  });
}

}  // namespace

void log_refused(std::string_view what, std::string_view key, std::string_view reason) {
  engine::Log::warningf("{}: field \"{}\" {}; default kept", what, key, reason);
}

std::optional<Json> parse_document(std::string_view text, std::string_view what) {
  if (is_blank(text)) {
    engine::Log::warningf("{}: empty text, using defaults", what);
    return std::nullopt;
  }
  // Depth is measured on the raw text, before parsing builds a tree from it. A depth of 64 passes
  // and 65 is refused.
  if (engine::json_nesting_depth(text, kMaxDepth) > kMaxDepth) {
    engine::Log::errorf("{}: text nests deeper than {} levels, using defaults", what, kMaxDepth);
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
  // before the document is used.
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    engine::Log::errorf("{}: text is not valid JSON, using defaults", what);
    return std::nullopt;
  }
  if (doc.is_null()) return std::nullopt;
  return doc;
}

std::optional<Json> parse_object(std::string_view text, std::string_view what) {
  std::optional<Json> doc = parse_document(text, what);
  // An empty result passes straight through, because parse_document has already logged whatever
  // needed logging.
  if (doc && !doc->is_object()) {
    engine::Log::errorf("{}: text is not a JSON object, using defaults", what);
    return std::nullopt;
  }
  return doc;
}

std::optional<int> as_int(const Json& value) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Unsigned values must be tested first, since is_number_integer is true for them as well. Read
  // as int64_t, 18446744073709551615 would wrap to -1 and pass the range test below.
  if (value.is_number_unsigned()) {
    uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    int64_t i = value.get<int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<int>(i);
  }
  if (value.is_number_float()) {
    // 5.0 is a fine int; 5.5 or 1e20 is not.
    double d = value.get<double>();
    // The range is checked before the cast because converting an out-of-range double to int is
    // undefined. 2147483647.0 passes and 2147483648.0 does not.
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<float> as_float(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  double d = value.get<double>();
  // The limit is tested on the double, before narrowing: 1e39 is a finite double but too large for
  // a float, so it is refused.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<float> float_from_text(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return std::nullopt;
  size_t end = text.find_last_not_of(" \t\r\n") + 1;
  std::string_view digits = text.substr(begin, end - begin);
  // std::from_chars does not accept a leading plus sign, so it is removed here. For " +.05 " the
  // blanks go first, then the plus, and ".05" is parsed.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  float value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // std::from_chars stops at the first character it cannot use, so the end pointer must be
  // compared to refuse "12abc" instead of reading 12. It also accepts "inf" and "nan", which the
  // last test turns away.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The result borrows from `obj`. Null covers an absent key, a wrong type and too many elements,
// and the last two are logged here, so callers can simply return.
const Json* find_array(const Json& obj, std::string_view key, std::string_view what) {
  const Json* value = find_key(obj, key);
  if (!value) return nullptr;
  if (!value->is_array()) {
    log_refused(what, key, "is not an array");
    return nullptr;
  }
  if (value->size() > kMaxArrayLength) {
    log_refused(what, key, fmt::format("has {} elements, more than {}", value->size(), kMaxArrayLength));
    return nullptr;
  }
  return value;
}

// False means `out` was left alone, whether the key was absent or its value refused; the log tells
// the two apart. The other scalar readers follow the same steps.
bool read_field(const Json& obj, std::string_view key, int& out, std::string_view what) {
  const Json* value = find_key(obj, key);
  if (!value) return false;
  std::optional<int> v = as_int(*value);
  if (!v) {
    log_refused(what, key, "is not a 32-bit integer");
    return false;
  }
  out = *v;
  return true;
}

bool read_field(const Json& obj, std::string_view key, float& out, std::string_view what) {
  const Json* value = find_key(obj, key);
  if (!value) return false;
  std::optional<float> v = as_float(*value);
  if (!v) {
    log_refused(what, key, "is not a finite number");
    return false;
  }
  out = *v;
  return true;
}

bool read_field(const Json& obj, std::string_view key, std::string& out, std::string_view what) {
  const Json* value = find_key(obj, key);
  if (!value) return false;
  if (!value->is_string()) {
    log_refused(what, key, "is not a string");
    return false;
  }
  out = value->get<std::string>();
  return true;
}

bool read_field(const Json& obj, std::string_view key, engine::Vec2& out, std::string_view what) {
  const Json* value = find_key(obj, key);
  // The short circuit keeps an absent key silent, because read_vec, which does the logging, is not
  // called.
  return value && read_vec(*value, out, what, key);
}
bool read_field(const Json& obj, std::string_view key, engine::Vec3& out, std::string_view what) {
  const Json* value = find_key(obj, key);
  return value && read_vec(*value, out, what, key);
}
bool read_field(const Json& obj, std::string_view key, engine::Vec4& out, std::string_view what) {
  const Json* value = find_key(obj, key);
  return value && read_vec(*value, out, what, key);
}

bool read_field(const Json& obj, std::string_view key, std::vector<int>& out, std::string_view what) {
  // Elements follow the rules of as_int: [1, 2.0] is read as 1 and 2, while [1, 2.5] leaves the
  // old vector in place.
  return read_array<int>(obj, key, out, what, as_int);
}
bool read_field(const Json& obj, std::string_view key, std::vector<float>& out, std::string_view what) {
  return read_array<float>(obj, key, out, what, as_float);
}
bool read_field(const Json& obj, std::string_view key, std::vector<std::string>& out, std::string_view what) {
  return read_array<std::string>(obj, key, out, what, [](const Json& e) -> std::optional<std::string> {
    if (!e.is_string()) return std::nullopt;
    return e.get<std::string>();
  });
}
bool read_field(const Json& obj, std::string_view key, std::vector<engine::Vec2>& out, std::string_view what) {
  return read_vec_array(obj, key, out, what);
}
bool read_field(const Json& obj, std::string_view key, std::vector<engine::Vec3>& out, std::string_view what) {
  return read_vec_array(obj, key, out, what);
}
bool read_field(const Json& obj, std::string_view key, std::vector<engine::Vec4>& out, std::string_view what) {
  return read_vec_array(obj, key, out, what);
}

Json float_value(float value) {
  // JSON has no spelling for infinity or NaN, so they become null, which as_float refuses when the
  // text is read back.
  if (!std::isfinite(value)) return Json(nullptr);
  char buffer[32];
  // Without a precision argument std::to_chars writes the fewest digits that restore the same
  // float. Reading those digits as a double gives the value the JSON library then prints briefly:
  // 0.05f becomes "0.05" and then the double 0.05.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return Json(static_cast<double>(value));
  double shortest = 0;
  std::from_chars(buffer, end, shortest);
  return Json(shortest);
}

// The indent of -1 puts everything on one line. The default error handler would throw on invalid
// UTF-8, hence the explicit choice of `replace`.
std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json vec_value(engine::Vec2 v) { return Json{{"x", float_value(v.x)}, {"y", float_value(v.y)}}; }
Json vec_value(engine::Vec3 v) {
  return Json{{"x", float_value(v.x)}, {"y", float_value(v.y)}, {"z", float_value(v.z)}};
}
Json vec_value(engine::Vec4 v) {
  return Json{{"x", float_value(v.x)}, {"y", float_value(v.y)}, {"z", float_value(v.z)}, {"w", float_value(v.w)}};
}

}  // namespace vorlash::json_fields
