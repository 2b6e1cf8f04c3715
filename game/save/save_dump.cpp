/*
 * Turns a save file into JSON text. dump_save gets a decoded, checked record from read_save_file,
 * and save_to_json walks save_fields() and visits each field's member pointer, so the member's
 * type picks the put overload that writes it. The put functions append to one shared string, which
 * reaches the output stream only once the whole object is built.
 */
#include "game/save/save_dump.hpp"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "game/save/save_file.hpp"

namespace vorlash {

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8_length(const std::string& s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
  // such as 0x80 matches no case and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return n;
}

void put_string(std::string& out, const std::string& s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = utf8_length(s, i);
    if (n == 0) {  // not UTF-8: the file's bytes cannot be shown as they are
      out += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += fmt::format("\\u{:04x}", c);
    } else {
      out.append(s, i, n);
    }
    i += n;
  }
  out += '"';
}

void put(std::string& out, int32_t v) { out += std::to_string(v); }
void put(std::string& out, bool v) { out += v ? "true" : "false"; }
void put(std::string& out, float v) {
  // JSON has no literal for NaN or the infinities, so they go out as quoted strings.
  if (std::isnan(v)) {
    out += "\"NaN\"";
  } else if (std::isinf(v)) {
    out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    out += fmt::format("{}", v);  // shortest text that reads back to the same float
  }
}
void put(std::string& out, const SaveDateTime& v) {
  // The mask keeps the index within the four entries; kinds 2 and 3 both print as Local.
  static constexpr const char* kinds[] = {"Unspecified", "Utc", "Local", "Local"};
  out += fmt::format("{{\"ticks\": {}, \"kind\": \"{}\"}}", v.ticks, kinds[v.kind & 3]);
}
void put(std::string& out, const std::optional<std::string>& v) {
  if (v) {
    put_string(out, *v);
  } else {
    out += "null";
  }
}
void put(std::string& out, const SavedLevelSequence& s) {
  out += "{\"env\": ";
  put(out, s.env);
  out += ", \"first\": ";
  put(out, s.first);
  out += ", \"last\": ";
  put(out, s.last);
  out += ", \"difficulty\": ";
  put(out, s.difficulty);
  out += ", \"levels\": ";
  if (!s.levels) {
    out += "null";
  } else {
    out += '[';
    for (size_t i = 0; i < s.levels->size(); ++i) {
      if (i) out += ", ";
      put(out, (*s.levels)[i]);
    }
    out += ']';
  }
  out += '}';
}
template <class T>
void put(std::string& out, const std::optional<std::vector<T>>& v) {
  // An absent list prints as null, an empty one as [].
  if (!v) {
    out += "null";
    return;
  }
  out += '[';
  bool first = true;
  for (const auto& item : *v) {
    if (!first) out += ", ";
    first = false;
    put(out, static_cast<const T&>(item));
  }
  out += ']';
}

}  // namespace

std::string save_to_json(const Save_Data& data) {
  std::string out = "{";
  bool first = true;
  for (const SaveField& f : save_fields()) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    put_string(out, std::string(f.name));
    out += ": ";
    // Each type the field variant can hold needs a put overload that accepts it, or this does not
    // compile.
    std::visit([&](auto ptr) { put(out, data.*ptr); }, f.field);
  }
  out += "\n}\n";
  return out;
}

int dump_save(const std::string& path, std::ostream& out, std::ostream& err) {
  // The loader's own reading and checks: a file the game would refuse is refused here too.
  std::string why;
  std::optional<Save_Data> data = read_save_file(path, why);
  if (!data) {
    err << path << ": " << why << "\n";
    return 1;
  }
  out << save_to_json(*data);
  return 0;
}

}  // namespace vorlash
