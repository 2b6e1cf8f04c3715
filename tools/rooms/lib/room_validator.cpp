/*
 * Checks a room in two stages: first the raw JSON text, then the level parsed from it. The room's
 * boxes, tops and standable stretches are built once, before the geometric checks read them. Those
 * checks add their findings to one shared list and carry on after a failure. Two of them depend on
 * earlier results: the horizontal bounds need the wall faces, and reachability needs both an entry
 * and an exit stretch.
 */
#include "tools/rooms/lib/room_validator.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/intervals.hpp"
#include "game/records/record_json.hpp"
#include "tools/rooms/lib/reachability.hpp"
#include "tools/rooms/lib/room_facts.hpp"
#include "tools/rooms/lib/room_geometry.hpp"

namespace vorlash::rooms {
namespace {

using Json = nlohmann::ordered_json;

constexpr float kEntryAbove = 0.2f;  // feet at most this far above the top they stand on
constexpr float kExitAbove = 0.6f;   // the exit portal's anchor may sit a little higher
constexpr float kBelow = 0.05f;      // and at most this far sunk into it
constexpr float kWallMinHeight = 8.0f;
constexpr float kWallAboveTops = 5.0f;  // walls rise this far over anything walkable

// The scaled value is compared with its nearest whole number under a tolerance, because decimals
// such as 0.29 are not exact in binary. 1.25 scales to 125 and passes; 1.234 scales to 123.4, is
// off by 0.4 and fails.
bool two_decimals(double v) { return std::abs(v * 100.0 - std::round(v * 100.0)) < 1e-3; }

// Keys are compared by position, which works because ordered_json keeps them in the order of the
// text. A wrong key or a value that is no finite number ends the check of this vector; too many
// decimals are noted and the next key is still looked at.
void check_vector(const Json& v, std::initializer_list<const char*> keys, std::string_view field,
                  std::vector<std::string>& out) {
  if (!v.is_object() || v.size() != keys.size()) {
    out.push_back(fmt::format("{} needs an object with {} keys", field, keys.size()));
    return;
  }
  size_t i = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++i) {
    if (it.key() != *(keys.begin() + i)) {
      out.push_back(fmt::format("{} has key {} where {} belongs", field, it.key(), *(keys.begin() + i)));
      return;
    }
    if (!it.value().is_number() || !std::isfinite(it.value().get<double>())) {
      out.push_back(fmt::format("{}.{} is not a finite number", field, it.key()));
      return;
    }
    if (!two_decimals(it.value().get<double>()))
      out.push_back(fmt::format("{}.{} has more than two decimals", field, it.key()));
  }
}

void check_vector_array(const Json& doc, const char* field, std::initializer_list<const char*> keys,
                        std::vector<std::string>& out) {
  if (!doc[field].is_array()) return out.push_back(fmt::format("{} is not an array", field));
  for (const Json& v : doc[field]) check_vector(v, keys, field, out);
}

// Holds one room and collects its violations. The initializer of shape reads level, so level must
// stay declared before it; level and kinds are references and have to outlive the checker.
struct Room_Checker {
  std::string_view key;
  const Level& level;
  const Kinds_Table& kinds;
  Room_Shape shape = shape_of(level);
  std::vector<Violation> out;

  void fail(std::string what) { out.push_back({std::string(key), std::move(what)}); }

  bool inside_block(float x, float y, float margin) const {
    return std::any_of(shape.blocks.begin(), shape.blocks.end(),
                       [&](const Box& b) { return b.contains(x, y, margin); });
  }
  // dx and dy measure from the centre to the nearest point of the block and are zero where the
  // centre lies within its span. A circle that only touches is no hit: 0.5 away with r 0.5
  // compares 0.25 < 0.25, which is false.
  bool circle_hits_block(float cx, float cy, float r) const {
    for (const Box& b : shape.blocks) {
      float dx = std::max({b.x0 - cx, 0.0f, cx - b.x1}), dy = std::max({b.y0 - cy, 0.0f, cy - b.y1});
      if (dx * dx + dy * dy < r * r) return true;
    }
    return false;
  }

  void counts() {
    auto range = [&](size_t n, size_t low, size_t high, std::string_view what) {
      if (n < low || n > high) fail(fmt::format("{} {} (allowed {}-{})", n, what, low, high));
    };
    range(level.plat.size(), 0, 12, "platforms");
    range(level.grounds.size(), 3, 18, "grounds");
    range(level.e.size(), 0, 10, "placements");
    for (const Enemy_Placement& e : level.e) range(e.p.size(), 1, 24, fmt::format("points in placement {}", e.n));
    for (const engine::Vec3& p : level.plat)
      if (!(p.z > 0.5f)) fail(fmt::format("platform at ({}, {}) has width {}", p.x, p.y, p.z));
    for (const engine::Vec4& g : level.grounds)
      if (!(g.z > 0 && g.w > 0)) fail(fmt::format("ground at ({}, {}) has no size", g.x, g.y));
  }

  // Inner faces of the walls, or false when the room is not enclosed.
  bool walls(float& inner_left, float& inner_right) {
    if (shape.left_wall < 0 || shape.right_wall < 0) {
      fail("no walls: the leftmost and rightmost grounds must lie left and right of x 0");
      return false;
    }
    // highest takes in platforms, entry and exit, while lowest looks at ground tops alone. Both
    // skip the walls' own tops, or a wall would have to rise above itself. A lowest still at 1e9
    // means there is no ground besides the walls.
    float highest = std::max(level.entr.y, level.exit.y), lowest = 1e9f;
    for (size_t i = 0; i < shape.tops.size(); ++i) {
      const Surface& t = shape.tops[i];
      if (t.ground == shape.left_wall || t.ground == shape.right_wall) continue;
      highest = std::max(highest, t.y);
      if (t.ground >= 0) lowest = std::min(lowest, t.y);
    }
    bool ok = true;
    // Each wall must pass two height tests: with the highest top at 4 its own top must reach 9,
    // and the block must also measure at least 8 from bottom to top.
    for (int w : {shape.left_wall, shape.right_wall}) {
      const Box& b = shape.blocks[w];
      const char* side = w == shape.left_wall ? "left" : "right";
      if (b.y1 - b.y0 < kWallMinHeight || b.y1 < highest + kWallAboveTops) {
        fail(fmt::format("{} wall is not tall enough (top {:.2f}, walkable up to {:.2f})", side, b.y1, highest));
        ok = false;
      }
      if (lowest < 1e9f && b.y0 > lowest + kBelow) {
        fail(fmt::format("{} wall stands above the floor (bottom {:.2f}, floor top {:.2f})", side, b.y0, lowest));
        ok = false;
      }
    }
    inner_left = shape.blocks[shape.left_wall].x1;
    inner_right = shape.blocks[shape.right_wall].x0;
    if (inner_right - inner_left < 10) {
      fail("walls leave less than 10 units of room");
      return false;
    }
    return ok;
  }

  void enclosed(float left, float right) {
    auto inside = [&](float x, std::string_view what) {
      if (x < left || x > right) fail(fmt::format("{} at x {} lies outside the walls", what, x));
    };
    inside(level.entr.x, "entry");
    inside(level.exit.x, "exit");
    for (const engine::Vec3& p : level.plat) inside(p.x, "platform");
    for (const Enemy_Placement& e : level.e)
      for (engine::Vec2 p : e.p) inside(p.x, e.n);
  }

  int entry_and_exit() {
    // Accepts tops from 0.2 below the entry to 0.05 above it, so an entry at y 1 can stand on tops
    // from 0.8 to 1.05. The exit is allowed 0.6 instead, and may also lie up to one hero radius
    // past the end of a stretch.
    int start = surface_under(shape, level.entr.x, level.entr.y, kEntryAbove, kBelow);
    if (start < 0)
      fail(fmt::format("entry ({}, {}) does not stand on a top the hero fits on", level.entr.x, level.entr.y));
    else if (!hero_fits(shape, level.entr.x, level.entr.y))
      fail("the hero does not fit at the entry");
    int goal = surface_under(shape, level.exit.x, level.exit.y, kExitAbove, kBelow, kHeroRadius);
    if (goal < 0)
      fail(fmt::format("exit ({}, {}) does not stand on a top the hero fits on", level.exit.x, level.exit.y));
    if (inside_block(level.exit.x, level.exit.y, 0.02f)) fail("exit lies inside a block");
    // Without both stretches there is nothing to search between, and the missing one has already
    // been reported.
    if (start < 0 || goal < 0) return -1;
    Reach_Result reach = reach_from(shape, start, Jump_Envelope{}, goal);
    flights = reach.flights;
    if (!reach.reached[goal]) fail("the exit cannot be reached from the entry");
    return goal;
  }

  // An unknown kind stops here, since the mount and radius that steer the tests come from the
  // table. For AIR the point is the centre of a circle and for GROUND the feet; the other mounts
  // test the bare point, SIDE adding the radius to its reach.
  void placement(const Enemy_Placement& e, engine::Vec2 p) {
    const Kind* kind = kinds.find(e.n);
    if (!kind) return fail(fmt::format("{} is not in the kinds table", e.n));
    std::string at = fmt::format("{} at ({}, {})", e.n, p.x, p.y);
    float r = kind->radius;
    switch (kind->mount) {
      case Mount::AIR:
        if (circle_hits_block(p.x, p.y, r)) fail(at + " overlaps a block");
        break;
      case Mount::GROUND:
        if (surface_under(shape, p.x, p.y, 0.6f, kBelow, kHeroRadius) < 0) fail(at + " does not stand on a top");
        // The circle is lifted by its radius and 0.05 more so that it clears the top it stands on:
        // r 0.5 at y 2 puts the centre at 2.55 and the lowest edge at 2.05.
        if (circle_hits_block(p.x, p.y + r + 0.05f, r)) fail(at + " overlaps a block");
        break;
      case Mount::TOP: {
        // Raw tops are used instead of stands, so the point may lie where the hero would not fit.
        // The test on t.ground leaves platforms out.
        bool on = std::any_of(shape.tops.begin(), shape.tops.end(), [&](const Surface& t) {
          return t.ground >= 0 && p.y >= t.y - 0.1f && p.y <= t.y + 0.3f && p.x >= t.x0 && p.x <= t.x1;
        });
        if (!on) fail(at + " does not lie on a ground top");
        if (inside_block(p.x, p.y, 0.05f)) fail(at + " lies inside a block");
        break;
      }
      case Mount::CEILING: {
        bool on = std::any_of(shape.blocks.begin(), shape.blocks.end(), [&](const Box& b) {
          return p.y <= b.y0 + 0.1f && p.y >= b.y0 - 0.3f && p.x >= b.x0 && p.x <= b.x1;
        });
        if (!on) fail(at + " does not hang under a block");
        if (inside_block(p.x, p.y, 0.05f)) fail(at + " lies inside a block");
        break;
      }
      case Mount::SIDE: {
        bool on = std::any_of(shape.blocks.begin(), shape.blocks.end(), [&](const Box& b) {
          bool face = std::abs(p.x - b.x0) <= r + 0.3f || std::abs(p.x - b.x1) <= r + 0.3f;
          return face && p.y >= b.y0 && p.y <= b.y1;
        });
        if (!on) fail(at + " is not on the side of a block");
        if (inside_block(p.x, p.y, 0.05f)) fail(at + " lies inside a block");
        break;
      }
      case Mount::HOLE: {
        if (inside_block(p.x, p.y, 0.05f)) fail(at + " lies inside a block");
        // Tops from 6 below the point to 0.5 above it count as floor, platforms included. With the
        // point at y 0, a top at -5 under it is reported and one at -7 is not.
        bool floor_below = std::any_of(shape.tops.begin(), shape.tops.end(), [&](const Surface& t) {
          return t.y <= p.y + 0.5f && t.y >= p.y - 6.0f && p.x > t.x0 + 0.05f && p.x < t.x1 - 0.05f;
        });
        if (floor_below) fail(at + " is not over a gap in the floor");
        break;
      }
      case Mount::PASSAGE:
        if (inside_block(p.x, p.y, 0.05f)) fail(at + " lies inside a block");
        if (surface_under(shape, p.x, p.y, 1.5f, 0.0f) < 0) fail(at + " does not span a passage above a walkable top");
        break;
    }
  }

  // A slot between a top and the underside of a block or platform over it that the hero walks
  // up to and almost fits: it looks like a way through and is not. Slots filled by another block,
  // or with no standable part of the top beside them, are left alone.
  void low_gaps() {
    struct Underside {
      float y, x0, x1;
      int ground, platform;
    };
    std::vector<Underside> over;
    for (size_t i = 0; i < shape.blocks.size(); ++i) {
      const Box& b = shape.blocks[i];
      over.push_back({b.y0, b.x0, b.x1, static_cast<int>(i), -1});
    }
    for (size_t i = 0; i < level.plat.size(); ++i) {
      const engine::Vec3& p = level.plat[i];
      over.push_back({p.y - kPlatformHalfThickness, p.x - p.z / 2, p.x + p.z / 2, -1, static_cast<int>(i)});
    }
    for (const Surface& top : shape.tops)
      for (const Underside& o : over) {
        if (o.ground >= 0 && o.ground == top.ground) continue;
        if (o.platform >= 0 && o.platform == top.platform) continue;
        float gap = o.y - top.y, a = std::max(top.x0, o.x0), b = std::min(top.x1, o.x1);
        // A gap near zero means the two touch, one of about 1.3 or more lets the hero through, and
        // an overlap narrower than 0.05 is ignored. A platform at y 3 has its underside at 2.85,
        // so over a top at 1.85 the gap is 1.0 and is examined further.
        if (gap <= 0.01f || gap >= kPassableGap - 0.01f || b - a < 0.05f) continue;
        engine::Intervals open{{a, b}};
        // Blocks standing in the slot cut their span out of it. The 0.01 spares the block that
        // owns the top, which ends at top.y, and the block overhead, which begins at o.y.
        for (const Box& k : shape.blocks)
          if (k.y0 < o.y - 0.01f && k.y1 > top.y + 0.01f) engine::subtract_interval(open, k.x0, k.x1);
        if (std::none_of(open.begin(), open.end(), [](auto s) { return s.second - s.first >= 0.05f; })) continue;
        // A standable stretch of the same top must come within one hero radius of the slot and
        // reach more than 0.05 past one of its ends. A stretch lying wholly within the slot gives
        // the hero nowhere to walk in from.
        bool walked_into = std::any_of(shape.stands.begin(), shape.stands.end(), [&](const Surface& s) {
          return s.ground == top.ground && s.platform == top.platform && s.x1 >= a - kHeroRadius &&
                 s.x0 <= b + kHeroRadius && (s.x0 < a - 0.05f || s.x1 > b + 0.05f);
        });
        if (!walked_into) continue;
        fail(fmt::format(
            "a gap of {:.2f} between the top at y {:.2f} and the {} above it at y {:.2f}, x {:.2f} to {:.2f}: "
            "the hero ({:.1f} tall) cannot pass under it, yet it looks like a way through (close it or leave at "
            "least {:.2f})",
            gap, top.y, o.platform >= 0 ? "platform" : "block", o.y, a, b, kHeroHeight, kPassableGap));
      }
  }

  void run() {
    counts();
    low_gaps();
    float left = 0, right = 0;
    // When walls returns false, left and right may still be 0, and comparing positions with them
    // would report false problems.
    if (walls(left, right)) enclosed(left, right);
    entry_and_exit();
    for (const Enemy_Placement& e : level.e)
      for (engine::Vec2 p : e.p) placement(e, p);
    for (std::string& fact : check_facts(key, level, kinds)) fail(std::move(fact));
  }

  long flights = 0;
};

}  // namespace

std::vector<std::string> check_text_shape(std::string_view text) {
  std::vector<std::string> out;
  // With exceptions turned off a syntax error yields a discarded value, which becomes an ordinary
  // finding.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {"text is not a JSON object"};
  // "ice" after "grounds" only in a room that has ice.
  bool has_ice = doc.contains("ice");
  std::vector<const char*> fields = {"entr", "exit", "plat", "grounds", "e", "sc", "xp", "run_xp"};
  if (has_ice) fields.insert(fields.begin() + 4, "ice");
  if (doc.size() != fields.size())
    out.push_back(fmt::format("has {} fields, a room has {}", doc.size(), fields.size()));
  size_t i = 0;
  for (auto it = doc.begin(); it != doc.end() && i < fields.size(); ++it, ++i)
    if (it.key() != fields[i]) {
      out.push_back(fmt::format("field {} stands where {} belongs", it.key(), fields[i]));
      return out;
    }
  // Past this point each expected field is known to be present and in its place, so the lookups
  // below find it and do not insert a null under its name.
  if (!out.empty()) return out;
  check_vector(doc["entr"], {"x", "y"}, "entr", out);
  check_vector(doc["exit"], {"x", "y"}, "exit", out);
  check_vector_array(doc, "plat", {"x", "y", "z"}, out);
  check_vector_array(doc, "grounds", {"x", "y", "z", "w"}, out);
  if (has_ice) {
    const Json& ice = doc["ice"];
    bool ok = ice.is_array() && !ice.empty();
    for (const Json& i : ice)
      ok = ok && i.is_number_integer() && i.get<int64_t>() >= 0 &&
           i.get<int64_t>() < static_cast<int64_t>(doc["grounds"].size());
    if (!ok) out.push_back("ice is not a list of ground indices");
  }
  if (!doc["e"].is_array())
    out.push_back("e is not an array");
  else
    for (const Json& e : doc["e"]) {
      if (!e.is_object() || e.size() != 2 || !e.contains("n") || !e["n"].is_string() || !e.contains("p") ||
          !e["p"].is_array()) {
        out.push_back("a placement needs exactly n (text) and p (points)");
        continue;
      }
      for (const Json& p : e["p"]) check_vector(p, {"x", "y"}, "e.p", out);
    }
  for (const char* f : {"sc", "xp", "run_xp"})
    if (!doc[f].is_number_integer()) out.push_back(fmt::format("{} is not an integer", f));
  return out;
}

std::vector<Violation> check_level(std::string_view key, const Level& level, const Kinds_Table& kinds) {
  Room_Checker checker{key, level, kinds};
  checker.run();
  // out is a member, so without the move it would be copied on return.
  return std::move(checker.out);
}

std::vector<Violation> check_room_text(std::string_view key, std::string_view text, const Kinds_Table& kinds) {
  std::vector<Violation> out;
  for (std::string& problem : check_text_shape(text)) out.push_back({std::string(key), std::move(problem)});
  // Shape problems end the check here, so the geometry is not run on a level read from malformed
  // fields.
  if (!out.empty()) return out;
  std::shared_ptr<Level> level = parse_level(text);
  return check_level(key, *level, kinds);
}

}  // namespace vorlash::rooms
