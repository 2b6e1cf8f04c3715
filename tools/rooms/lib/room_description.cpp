/*
 * Turns the line-based room text into Level records and those into JSON text. The parser goes
 * through the text once and hands each line to the room, placement or numeric piece handler; the
 * last two add to the room opened most recently, so a `room` line has to come first. A bad line is
 * recorded with its position and parsing goes on, so one run can report several mistakes.
 * Coordinates keep their parsed values until finish_level copies the level, rounds them and fills
 * in the rewards; level_text expects that finished copy.
 */
#include "tools/rooms/lib/room_description.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

#include "game/records/record_json.hpp"
#include "tools/rooms/lib/room_key.hpp"

namespace vorlash::rooms {
namespace {

constexpr float kWallWidth = 6.0f;
constexpr float kWallBottom = -6.5f;  // below the 6-deep floor, so no gap shows under a wall
constexpr float kWallTop = 15.0f;
constexpr float kFloorDepth = 6.0f;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The whole word has to be a number: from_chars stops at the first character it cannot use, so
// "1.5x" ends short of the word and is refused. It also reads "inf" and "nan", which the isfinite
// test turns away.
std::optional<float> number(std::string_view w) {
  float v = 0;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// One bad word makes the whole list nullopt. No words at all give an empty list, which is how
// `ice` passes without arguments.
std::optional<std::vector<float>> numbers(const std::vector<std::string_view>& w, size_t from) {
  std::vector<float> out;
  for (size_t i = from; i < w.size(); ++i) {
    std::optional<float> v = number(w[i]);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

float round2(float v) {
  // The scaling is done in double to keep float error out of it: 0.744 becomes 74.4, rounds to 74
  // and ends as 0.74.
  float r = static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0);
  return r == 0.0f ? 0.0f : r;  // no "-0.0" in the texts
}

struct Parser {
  std::string_view source;
  Parse_Result result;
  int line_no = 0;

  void error(std::string_view what) { result.errors.push_back(fmt::format("{}:{}: {}", source, line_no, what)); }

  // The pointer goes into the rooms vector, so the next `room` line may invalidate it; fetch it
  // anew for each piece.
  Level* current() {
    if (result.rooms.empty()) {
      error("piece before the first `room` line");
      return nullptr;
    }
    return &result.rooms.back().level;
  }

  void room(const std::vector<std::string_view>& w) {
    if (w.size() != 2 || !parse_room_key(w[1])) return error("`room` needs one room key such as 1_1 or t2");
    result.rooms.push_back({std::string(w[1]), Level{}});
  }

  void place(std::string_view rest) {
    std::vector<std::string_view> head = words(rest.substr(0, rest.find_first_of(" \t")));
    if (head.empty()) return error("`place` needs a kind");
    std::string_view kind = head[0];
    std::string_view points = trim(rest.substr(kind.size()));
    Enemy_Placement placement{std::string(kind), {}};
    // Each round cuts off the text up to the next `;`, so "1 2; 3 4" gives (1, 2) and (3, 4). A
    // `;` at the very end is accepted, but an empty part between two of them is an error. The
    // placement joins the level only after the loop, so one bad point drops all of it.
    while (!points.empty()) {
      size_t semi = points.find(';');
      std::vector<std::string_view> xy = words(trim(points.substr(0, semi)));
      std::optional<std::vector<float>> v = numbers(xy, 0);
      if (!v || v->size() != 2) return error("a placement point is two numbers, points apart by `;`");
      placement.p.push_back({(*v)[0], (*v)[1]});
      points = semi == std::string_view::npos ? std::string_view{} : trim(points.substr(semi + 1));
    }
    if (placement.p.empty()) return error("`place` needs at least one point");
    if (Level* level = current()) level->e.push_back(std::move(placement));
  }

  void piece(std::string_view verb, const std::vector<float>& v) {
    Level* level = current();
    if (!level) return;
    auto need = [&](size_t low, size_t high) {
      if (v.size() >= low && v.size() <= high) return true;
      error(fmt::format("`{}` takes {} numbers", verb,
                        low == high ? fmt::format("{}", low) : fmt::format("{}-{}", low, high)));
      return false;
    };
    if (verb == "walls") {
      if (!need(2, 3)) return;
      float top = v.size() > 2 ? v[2] : kWallTop;
      // The given X values are inner faces, so each centre lies half a width further out: `walls
      // -8 8` gives centres at -11 and 11, height 21.5 and centre y 4.25.
      float h = top - kWallBottom, cy = (top + kWallBottom) / 2;
      level->grounds.push_back({v[0] - kWallWidth / 2, cy, kWallWidth, h});
      level->grounds.push_back({v[1] + kWallWidth / 2, cy, kWallWidth, h});
    } else if (verb == "floor") {
      if (!need(2, 3)) return;
      float top = v.size() > 2 ? v[2] : 0.0f;
      level->grounds.push_back({(v[0] + v[1]) / 2, top - kFloorDepth / 2, v[1] - v[0], kFloorDepth});
    } else if (verb == "block") {
      if (!need(4, 4)) return;
      level->grounds.push_back({(v[0] + v[1]) / 2, (v[2] + v[3]) / 2, v[1] - v[0], v[3] - v[2]});
    } else if (verb == "ground") {
      if (need(4, 4)) level->grounds.push_back({v[0], v[1], v[2], v[3]});
    } else if (verb == "ice") {
      if (!need(0, 0)) return;
      if (level->grounds.empty()) return error("`ice` needs a ground on a line before it");
      // Ice is stored as an index into grounds, here the ground added last; after a `walls` line
      // that is the right wall.
      level->ice.push_back(static_cast<int>(level->grounds.size()) - 1);
    } else if (verb == "plat") {
      if (need(3, 3)) level->plat.push_back({v[0], v[1], v[2]});
    } else if (verb == "entry") {
      if (need(2, 2)) level->entr = {v[0], v[1]};
    } else if (verb == "exit") {
      if (need(2, 2)) level->exit = {v[0], v[1]};
    } else {
      error(fmt::format("unknown piece `{}`", verb));
    }
  }

  void line(std::string_view raw) {
    std::string_view text = trim(raw.substr(0, raw.find('#')));
    if (text.empty()) return;
    std::vector<std::string_view> w = words(text);
    if (w[0] == "room") return room(w);
    // Placements leave before numbers() runs, because it would refuse their kind and their `;`.
    // The 5 is the length of "place".
    if (w[0] == "place") return place(trim(text.substr(5)));
    std::optional<std::vector<float>> v = numbers(w, 1);
    if (!v) return error(fmt::format("`{}` takes plain numbers", w[0]));
    piece(w[0], *v);
  }
};

}  // namespace

Parse_Result parse_descriptions(std::string_view text, std::string_view source) {
  Parser parser{source, {}, 0};
  while (!text.empty()) {
    ++parser.line_no;
    size_t nl = text.find('\n');
    parser.line(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
  }
  // A member of a local object is not moved implicitly on return, so without the move the lists
  // would be copied.
  return std::move(parser.result);
}

Level finish_level(const Room_Description& room) {
  Level level = room.level;
  auto r2 = [](engine::Vec2& v) { v = {round2(v.x), round2(v.y)}; };
  r2(level.entr);
  r2(level.exit);
  for (engine::Vec3& p : level.plat) p = {round2(p.x), round2(p.y), round2(p.z)};
  // Centre and size are rounded separately, so an edge can shift by about 0.0075: 0.005 from the
  // centre and half of 0.005 from the size.
  for (engine::Vec4& g : level.grounds) g = {round2(g.x), round2(g.y), round2(g.z), round2(g.w)};
  for (Enemy_Placement& e : level.e)
    for (engine::Vec2& p : e.p) r2(p);
  if (std::optional<Room_Key> key = parse_room_key(room.key)) {
    Room_Rewards r = rewards_for(*key);
    level.sc = r.sc;
    level.xp = r.xp;
    level.run_xp = r.run_xp;
  }
  return level;
}

std::string level_text(const Level& level) { return to_json_text(level); }

}  // namespace vorlash::rooms
