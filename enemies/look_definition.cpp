// Reading and checking the looks of content/enemies/looks.json.
#include "enemies/look_definition.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorlash {
namespace {

using engine::Color;
using engine::Vec2;
using nlohmann::json;

// Limits in radii: a part reaching further than this from the body centre, or bigger, is a typo.
constexpr float kMaxReach = 2.5f;
// The lower bounds are above zero, so a size or width of 0 is refused; only a box corner may be 0,
// because it is read with its own lower limit.
constexpr float kMinSize = 0.02f, kMaxSize = 2.5f;
constexpr float kMinWidth = 0.01f, kMaxWidth = 1.f;
// Amount, phase and lean may be negative down to the same magnitude, except the body bob's amount,
// which starts at 0 as speeds do. Lean is in degrees.
constexpr float kMaxSpeed = 60.f, kMaxAmount = 1.5f, kMaxPhase = 7.f, kMaxLean = 30.f;

// The order must match Look_Shape: read_part casts an index in this table to the enum, and
// look_shape_name indexes the table by the enum. A new shape goes at the same place in both.
constexpr std::array<std::string_view, 8> kShapeNames = {"circle", "ellipse", "box", "polygon",
                                                         "line",   "capsule", "eye", "ring"};
// Tied to the order of Look_Channel in the same way, through read_anim and look_channel_name.
constexpr std::array<std::string_view, 9> kChannelNames = {"none",   "bob",    "flap",  "walk",  "spin",
                                                           "squash", "windup", "flash", "charge"};

// Reports faults of one kind's look, naming where in it they are.
struct Checker {
  std::string where;
  // The caller's list, shared by the checkers of all kinds, while `ok` belongs to one kind alone.
  std::vector<std::string>& errors;
  bool ok = true;
  // Reading goes on after a fault, so one run can report several for the same kind;
  // parse_look_table looks at `ok` only at the end.
  void fail(const std::string& what) {
    errors.push_back(where + ": " + what);
    ok = false;
  }
  // `j` must be an object, since key() throws on other json values; the callers check that first.
  void only_fields(const json& j, std::initializer_list<std::string_view> known, const std::string& what) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        fail(what + " has unknown field \"" + it.key() + "\"");
  }
  // A missing field gives the fallback without a range check, so a fallback of 0 may lie below
  // `lo`. Callers for whom the field is required test for its presence themselves.
  float number(const json& j, const char* field, float fallback, float lo, float hi, const std::string& what) {
    if (!j.contains(field)) return fallback;
    if (!j[field].is_number()) {
      fail(what + " " + field + " is not a number");
      return fallback;
    }
    float v = j[field].get<float>();
    // Written as a negated "inside" test so that NaN fails too.
    if (!(v >= lo && v <= hi))
      fail(what + " " + field + " " + std::to_string(v) + " is out of range [" + std::to_string(lo) + ", " +
           std::to_string(hi) + "]");
    return v;
  }
  // Empty only when the value is not a pair of numbers. A pair out of range is reported but still
  // returned, and the cleared `ok` then keeps the kind out of the table.
  std::optional<Vec2> vec2(const json& j, float limit, float lo, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      fail(what + " is not a pair of numbers");
      return std::nullopt;
    }
    Vec2 v{j[0].get<float>(), j[1].get<float>()};
    for (float c : {v.x, v.y})
      if (!(c >= lo && c <= limit)) fail(what + " " + std::to_string(c) + " is out of range");
    return v;
  }
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> parse_hex(std::string_view s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  int v[4] = {0, 0, 0, 255};
  // Each step reads two digits after the '#'. "#ff8000" runs i = 0, 2, 4 and gives 255, 128, 0,
  // with alpha left at 255; the nine-character form takes one more step and fills v[3].
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[i / 2] = hi * 16 + lo;
  }
  return Color::rgb(v[0], v[1], v[2], v[3]);
}

using Palette_Names = std::vector<std::string>;

// Hex is tried before the palette. A part without a colour arrives here as json null and fails the
// text test.
void read_colour(Checker& c, const json& j, const Palette_Names& names, Look_Part& part, const std::string& what) {
  if (!j.is_string()) return c.fail(what + " colour is not a text");
  std::string s = j.get<std::string>();
  if (auto hex = parse_hex(s)) {
    part.colour = *hex;
    return;
  }
  auto named = std::find(names.begin(), names.end(), s);
  if (named == names.end()) return c.fail(what + " colour \"" + s + "\" is neither #rrggbb nor in the palette");
  part.from_palette = true;
  // The position in `names` is also the position in look.palette, because read_palette adds to
  // both together. Its limit of eight colours keeps the index small.
  part.palette_index = static_cast<uint8_t>(named - names.begin());
}

// Needs part.point_count, so the points must have been read before.
void read_anim(Checker& c, const json& j, Look_Part& part, const std::string& what) {
  if (!j.is_object()) return c.fail(what + " anim is not an object");
  c.only_fields(j, {"channel", "speed", "amount", "phase", "point", "by"}, what + " anim");
  std::string name = j.value("channel", std::string());
  auto found = std::find(kChannelNames.begin(), kChannelNames.end(), name);
  if (found == kChannelNames.end()) return c.fail(what + " has unknown channel \"" + name + "\"");
  part.channel = static_cast<Look_Channel>(found - kChannelNames.begin());
  part.speed = c.number(j, "speed", 0, 0, kMaxSpeed, what);
  part.amount = c.number(j, "amount", 0, -kMaxAmount, kMaxAmount, what);
  part.phase = c.number(j, "phase", 0, -kMaxPhase, kMaxPhase, what);
  if (j.contains("by"))
    if (auto by = c.vec2(j["by"], kMaxReach, -kMaxReach, what + " by")) part.by = *by;
  if (j.contains("point")) {
    float p = c.number(j, "point", 0, 0, Look_Part::kMaxPoints - 1, what);
    // On a triangle point_count is 3, so points 0 to 2 pass and 3 is refused. Shapes without
    // points have a count of 0 and refuse every index.
    if (p >= part.point_count)
      c.fail(what + " point " + std::to_string(static_cast<int>(p)) + " is not one of its points");
    part.moving_point = static_cast<int8_t>(p);
  }
}

// These three decide which fields read_part reads: shapes with points take their place from the
// points, the others from "at" and "size".
bool has_points(Look_Shape s) { return s == Look_Shape::POLYGON || s == Look_Shape::LINE || s == Look_Shape::CAPSULE; }
bool has_width(Look_Shape s) { return s == Look_Shape::LINE || s == Look_Shape::CAPSULE || s == Look_Shape::RING; }
bool round_size(Look_Shape s) { return s == Look_Shape::CIRCLE || s == Look_Shape::EYE || s == Look_Shape::RING; }

void read_points(Checker& c, const json& j, Look_Part& part, const std::string& what) {
  // The upper limit must not exceed Look_Part::kMaxPoints, since the loop below writes into that
  // fixed array unchecked. Lines and capsules take exactly two points.
  size_t lo = part.shape == Look_Shape::POLYGON ? 3 : 2, hi = part.shape == Look_Shape::POLYGON ? 8 : 2;
  if (!j.is_array() || j.size() < lo || j.size() > hi)
    return c.fail(what + " needs " + std::to_string(lo) + (lo == hi ? "" : " to " + std::to_string(hi)) + " points");
  for (size_t i = 0; i < j.size(); ++i)
    if (auto v = c.vec2(j[i], kMaxReach, -kMaxReach, what + " point")) part.points[i] = *v;
  part.point_count = static_cast<uint8_t>(j.size());
}

// Round shapes take one number, stored in both components; the others take a pair. A malformed
// pair is reported by vec2 alone, and "has no size" is kept for a missing field.
void read_size(Checker& c, const json& j, Look_Part& part, const std::string& what) {
  if (round_size(part.shape)) {
    float r = c.number(j, "size", 0, kMinSize, kMaxSize, what);
    if (!j.contains("size")) c.fail(what + " has no size");
    part.size = {r, r};
  } else if (auto s = j.contains("size") ? c.vec2(j["size"], kMaxSize, kMinSize, what + " size") : std::nullopt) {
    part.size = *s;
  } else if (!j.contains("size")) {
    c.fail(what + " has no size");
  }
}

// Empty only when the part is not an object or its shape is unknown. After other faults the part
// is still returned, as the checker already bars the kind.
std::optional<Look_Part> read_part(Checker& c, const json& j, const Palette_Names& names, const std::string& what) {
  if (!j.is_object()) {
    c.fail(what + " is not an object");
    return std::nullopt;
  }
  c.only_fields(j, {"shape", "at", "size", "points", "width", "corner", "colour", "mirror", "anim"}, what);
  Look_Part part;
  std::string shape = j.value("shape", std::string());
  auto found = std::find(kShapeNames.begin(), kShapeNames.end(), shape);
  if (found == kShapeNames.end()) {
    c.fail(what + " has unknown shape \"" + shape + "\"");
    return std::nullopt;
  }
  part.shape = static_cast<Look_Shape>(found - kShapeNames.begin());
  if (has_points(part.shape)) {
    read_points(c, j.value("points", json()), part, what);
  } else {
    if (auto at = c.vec2(j.value("at", json::array({0, 0})), kMaxReach, -kMaxReach, what + " at")) part.at = *at;
    read_size(c, j, part, what);
  }
  if (has_width(part.shape)) {
    part.width = c.number(j, "width", 0, kMinWidth, kMaxWidth, what);
    if (!j.contains("width")) c.fail(what + " has no width");
  }
  // A box keeps its corner in `width`; it is optional and 0 by default.
  if (part.shape == Look_Shape::BOX) part.width = c.number(j, "corner", 0, 0, kMaxWidth, what);
  read_colour(c, j.value("colour", json()), names, part, what);
  part.mirror = j.value("mirror", false);
  if (j.contains("anim")) read_anim(c, j["anim"], part, what);
  return part;
}

void read_parts(Checker& c, const json& parts, const Palette_Names& names, Look_Definition& look,
                const std::string& whose) {
  if (!parts.is_array()) return c.fail(whose + " parts is not a list");
  // The number in the message is the place in the json list, which can differ from the place in
  // look.parts once a part was skipped or when body parts came first.
  for (size_t i = 0; i < parts.size(); ++i)
    if (auto part = read_part(c, parts[i], names, whose + " part " + std::to_string(i))) look.parts.push_back(*part);
}

// Must run before any parts are read, since they look up their colour names in `names`. The json
// object iterates in sorted key order, so "wing" and "body" get indices 1 and 0 however they were
// written.
void read_palette(Checker& c, const json& palette, Palette_Names& names, Look_Definition& look) {
  if (!palette.is_object()) return c.fail("palette is not an object");
  // look.palette is a fixed array, so a larger palette is refused whole, before anything is
  // stored.
  if (palette.size() > Look_Definition::kMaxColours)
    return c.fail("palette has more than " + std::to_string(Look_Definition::kMaxColours) + " colours");
  for (auto it = palette.begin(); it != palette.end(); ++it) {
    auto colour = it.value().is_string() ? parse_hex(it.value().get<std::string>()) : std::nullopt;
    if (!colour) c.fail("palette colour \"" + it.key() + "\" is not #rrggbb or #rrggbbaa");
    if (it.key() == "flash" && colour) look.flash = *colour;
    // A bad colour still takes its slot, as white, so that names and indices stay in step and
    // parts using that name are not reported as well.
    look.palette[look.palette_count++] = colour.value_or(Color::white());
    names.push_back(it.key());
  }
  // The name wins, then the slot, then the default. With only "shell" and "wing", body takes shell
  // and dark takes wing; with "shell" alone, dark keeps its default because slot 1 is not filled.
  auto named = [&](std::string_view name, uint8_t fallback, Color otherwise) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return look.palette[i];
    return fallback < look.palette_count ? look.palette[fallback] : otherwise;
  };
  look.body_colour = named("body", 0, look.body_colour);
  look.dark_colour = named("dark", 1, look.dark_colour);
}

// A body may serve several kinds. It is read anew for each, so its colour names resolve in that
// kind's own palette.
void read_body(Checker& c, const json& body, const Palette_Names& names, Look_Definition& look) {
  c.only_fields(body, {"bob", "lean", "parts"}, "body");
  if (body.contains("bob")) {
    const json& bob = body["bob"];
    if (!bob.is_object()) {
      c.fail("body bob is not an object");
    } else {
      look.bob_speed = c.number(bob, "speed", 0, 0, kMaxSpeed, "body bob");
      look.bob_amount = c.number(bob, "amount", 0, 0, kMaxAmount, "body bob");
    }
  }
  look.lean = c.number(body, "lean", 0, -kMaxLean, kMaxLean, "body");
  read_parts(c, body.value("parts", json()), names, look, "body");
}

// Palette first, then the shared body, then the kind's own parts, which therefore follow the
// body's in look.parts. The result may be faulty; the caller must check `ok` before using it.
std::shared_ptr<Look_Definition> read_kind(Checker& c, const json& kind, const json& bodies) {
  if (!kind.is_object()) {
    c.fail("look is not an object");
    return nullptr;
  }
  c.only_fields(kind, {"body", "palette", "parts"}, "look");
  auto look = std::make_shared<Look_Definition>();
  Palette_Names names;
  read_palette(c, kind.value("palette", json::object()), names, *look);
  std::string body = kind.value("body", std::string());
  if (!body.empty()) {
    if (!bodies.is_object() || !bodies.contains(body) || !bodies[body].is_object())
      c.fail("body \"" + body + "\" is not one of the bodies");
    else
      read_body(c, bodies[body], names, *look);
  }
  if (kind.contains("parts")) read_parts(c, kind["parts"], names, *look, "own");
  if (look->parts.empty()) c.fail("look has no parts");
  return look;
}

}  // namespace

Look_Table parse_look_table(const json& document, std::vector<std::string>& errors) {
  Look_Table table;
  if (!document.is_object() || !document.contains("kinds") || !document["kinds"].is_object()) {
    errors.emplace_back("looks: no \"kinds\" object");
    return table;
  }
  // A stray top-level field is reported but drops no kind, as it goes past the checkers. The "//"
  // key is left free for notes.
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "//" && it.key() != "bodies" && it.key() != "kinds")
      errors.push_back("looks: unknown field \"" + it.key() + "\"");
  const json& bodies = document.value("bodies", json::object());
  const json& kinds = document["kinds"];
  for (auto it = kinds.begin(); it != kinds.end(); ++it) {
    // A fresh checker for each kind, so a fault in one does not keep the others out.
    Checker c{it.key(), errors};
    auto look = read_kind(c, it.value(), bodies);
    // read_kind returns null only after a fail, so a look that gets into the table is never null.
    if (c.ok) table.emplace(it.key(), std::move(look));
  }
  return table;
}

// A kind that parse_look_table left out for a fault is absent from the table, so it gets this
// error on top of its own.
void validate_looks_cover(const Look_Table& table, std::span<const std::string> kinds,
                          std::vector<std::string>& errors) {
  for (const std::string& kind : kinds)
    if (!table.contains(kind)) errors.push_back(kind + ": no look in content/enemies/looks.json");
}

// Built on the first call and shared by all later ones, which is why it is handed out as const.
std::shared_ptr<const Look_Definition> placeholder_look() {
  static const auto look = [] {
    auto l = std::make_shared<Look_Definition>();
    Look_Part body;
    body.shape = Look_Shape::ELLIPSE;
    body.size = {0.85f, 0.75f};
    body.colour = Color::rgb(128, 128, 128);
    l->parts.push_back(body);
    Look_Part eye;
    eye.shape = Look_Shape::EYE;
    eye.colour = Color::rgb(30, 30, 30);
    eye.size = {0.15f, 0.15f};
    // The same part is pushed twice as copies, with only its place changed. The eyes centre on x =
    // -0.1, a little off the body's middle.
    for (float x : {-0.3f, 0.1f}) {
      eye.at = {x, 0.15f};
      l->parts.push_back(eye);
    }
    return l;
  }();
  return look;
}

// Both lookups index without a bounds check, so the argument must be one of the declared enum
// values.
std::string_view look_shape_name(Look_Shape shape) { return kShapeNames[static_cast<size_t>(shape)]; }
std::string_view look_channel_name(Look_Channel channel) { return kChannelNames[static_cast<size_t>(channel)]; }

}  // namespace vorlash
