/*
 * Checks a room against what its key implies and returns every problem as text; an empty list
 * means none was found. check_facts parses the key, compares the rewards, then condenses the
 * placements into a map from kind to number of points, which the later checks read. Tutorial rooms
 * take their own branch and return early; the others go on to the rules for 1_1, merchant rooms
 * and boss rooms. The checks share no state beyond that map and the output list they append to.
 */
#include "tools/rooms/lib/room_facts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "tools/rooms/lib/reachability.hpp"
#include "tools/rooms/lib/room_geometry.hpp"
#include "tools/rooms/lib/room_key.hpp"

namespace vorlash::rooms {
namespace {

using Casts = std::map<std::string, int, std::less<>>;  // kind -> points placed

// Points of the same kind add up over placements: two e_bat placements with 2 and 1 points give
// e_bat 3. A placement without points still creates its entry, with 0, so has() finds it and it
// counts in size().
Casts casts_of(const Level& level) {
  Casts casts;
  for (const Enemy_Placement& e : level.e) casts[e.n] += static_cast<int>(e.p.size());
  return casts;
}

// The map's std::less<> lets find take the string_view as it is, without building a std::string.
bool has(const Casts& casts, std::string_view kind) { return casts.find(kind) != casts.end(); }

// Matches by prefix, so one kind whose name begins with e_spike is enough.
bool has_spikes(const Casts& casts) {
  return std::any_of(casts.begin(), casts.end(), [](const auto& c) { return c.first.starts_with("e_spike"); });
}

// Ties a boss room to the kind it must place; check_facts compares the key as text, so it has to
// be spelled exactly like the room's.
struct Boss_Room {
  const char* key;
  const char* boss;
};

// One row for each position 10 of worlds 1 to 4, five zones each. A room missing here would skip
// the company and alone checks too, as they run only on a match.
constexpr Boss_Room kBosses[] = {
    {"1_10", "e_spider_queen"},
    {"1_20", "e_ancient_bat"},
    {"1_30", "e_bud_rose"},
    {"1_40", "e_grand_metalon"},
    {"1_50", "e_alpha_wolf"},
    {"2_10", "e_graveyard_bat_double"},
    {"2_20", "e_spider_toxic_queen"},
    {"2_30", "e_graveyard_forsaken_morguerso"},
    {"2_40", "e_graveyard_skeleton_king"},
    {"2_50", "e_graveyard_shinigami"},
    {"3_10", "e_cactrollen_boss"},
    {"3_20", "e_dungeon_basilisk"},
    {"3_30", "e_mega_abomination"},
    {"3_40", "e_evil_robot_of_deepest_darkness"},
    {"3_50", "e_dungeon_infernum_dragon"},
    {"4_10", "e_spider_queen_undead"},
    {"4_20", "e_nightfall_bat"},
    {"4_30", "e_bud_green"},
    {"4_40", "e_giga_metalon"},
    {"4_50", "e_frost_alpha_wolf"},
};

// The company some bosses keep.
void check_boss_company(std::string_view key, const Casts& c, std::vector<std::string>& out) {
  // Reports and carries on, so one room can collect several messages.
  auto need = [&](bool ok, std::string_view what) {
    if (!ok) out.push_back(fmt::format("boss room lacks {}", what));
  };
  // The count is of points, so three may come from one placement or several. The count() test
  // comes first because at() throws on a missing kind.
  if (key == "2_10")
    need(c.count("e_graveyard_bat_double") && c.at("e_graveyard_bat_double") == 3, "three e_graveyard_bat_double");
  // Only presence is tested here; how many of each are placed is left open.
  if (key == "2_40")
    need(has(c, "e_graveyard_priest") && has(c, "e_graveyard_necromancer") && has(c, "e_graveyard_skeleton"),
         "priests, a necromancer and skeletons");
  if (key == "2_50" || key == "3_20") need(has(c, "e_hole"), "a hole");
  if (key == "3_10") need(has_spikes(c), "spikes");
  if (key == "3_30") need(has_spikes(c) && has(c, "e_dungeon_abomination"), "spikes and abominations");
  if (key == "3_40")
    need(has(c, "e_dungeon_priest") && has(c, "e_dungeon_flairy") && has_spikes(c), "a priest, flairies and spikes");
  if (key == "3_50") need(has(c, "e_dungeon_red_eyes_black_dragon"), "e_dungeon_red_eyes_black_dragon");
}

// Boss rooms whose boss fights alone: what else enters comes from the boss itself (its summons),
// so nothing else is placed. 3_50's two dragons are its whole cast.
void check_boss_alone(std::string_view key, const Casts& c, std::vector<std::string>& out) {
  static constexpr std::string_view kAlone[] = {"1_10", "1_20", "1_30", "1_40", "1_50", "2_10", "2_20", "2_30", "4_10"};
  // Counts kinds, not points: the three bats of 2_10 are one kind and pass. Kinds that are not
  // enemies count too, so a hole beside a lone boss is reported.
  size_t cast = key == "3_50" ? 2 : 1;
  if (key != "3_50" && std::find(std::begin(kAlone), std::end(kAlone), key) == std::end(kAlone)) return;
  if (c.size() != cast) out.push_back("the boss of this room fights alone: it places nothing else");
}

// Settings whose enemy kinds a room may cast. World 4's first zone is a veterans' zone on the
// forest scenery: the authored table places no frost kind, so it draws from the first three worlds.
std::set<std::string> settings_for(const Room_Key& key) {
  // 4_7 may draw on all four settings, 4_11 on frost alone. The frost kinds named in
  // kinds_unplaced_by_table are still refused in 4_1 to 4_10, by check_setting.
  switch (key.world) {
    case 0:
    case 1: return {"forest"};
    case 2: return {"graveyard"};
    case 3: return {"dungeon"};
    default:
      return key.number <= 10 ? std::set<std::string>{"forest", "graveyard", "dungeon", "frost"}
                              : std::set<std::string>{"frost"};
  }
}

// Kinds of other settings that the added frost zones may still bring along.
bool frost_guest(std::string_view kind) {
  return kind == "e_forest_dad_wolf" || kind == "e_graveyard_bat_child" || kind == "e_forest_snake_child";
}

void check_setting(const Room_Key& key, const Casts& casts, const Kinds_Table& kinds, std::vector<std::string>& out) {
  std::set<std::string> allowed = settings_for(key);
  // True for the tutorial, worlds 1 to 3 and 4_1 to 4_10.
  bool in_table = key.world < 4 || key.number <= 10;
  const auto& unplaced = kinds_unplaced_by_table();
  for (const auto& [kind, count] : casts) {
    const Kind* k = kinds.find(kind);
    // Unknown kinds and those whose role is not enemy have no setting to judge here, so they pass
    // without a message.
    if (!k || k->role != "enemy") continue;
    // Tested before the setting so that a kind gets one message at most: e_frost_wolf in 4_3 is
    // reported here although that zone allows frost.
    if (in_table && std::find(unplaced.begin(), unplaced.end(), kind) != unplaced.end())
      out.push_back(fmt::format("{} is not placed by any room of the authored table", kind));
    else if (!allowed.count(k->setting) && !(key.world == 4 && key.number > 10 && frost_guest(kind)))
      out.push_back(fmt::format("{} ({}) does not belong to this world's setting", kind, k->setting));
  }
}

// Adds up points whose kind has the enemy role; merchants, angels or unknown kinds do not count
// unless the table gives them that role.
int enemy_count(const Level& level, const Kinds_Table& kinds) {
  int n = 0;
  for (const Enemy_Placement& e : level.e)
    if (const Kind* k = kinds.find(e.n); k && k->role == "enemy") n += static_cast<int>(e.p.size());
  return n;
}

// The second tutorial room teaches the double jump: a ledge above y 4.45 right of x 3.29 that a
// single jump cannot reach and a double jump can.
void check_double_jump_ledge(const Level& level, std::vector<std::string>& out) {
  Room_Shape shape = shape_of(level);
  // With the entry at y 0.1, a top between -0.1 and 0.15 counts as the ground under the hero.
  int start = surface_under(shape, level.entr.x, level.entr.y, 0.2f, 0.05f);
  if (start < 0) return;  // reported by the entry rule
  // Both searches share shape and start and differ only in the jump count, so a stand found by the
  // second alone needs the extra jump.
  Jump_Envelope single;
  single.jumps = 1;
  Reach_Result with_one = reach_from(shape, start, single);
  Reach_Result with_two = reach_from(shape, start, Jump_Envelope{});
  bool ledge = false;
  for (size_t i = 0; i < shape.stands.size(); ++i) {
    const Surface& s = shape.stands[i];
    // x1 is the right end, so a ledge from x 2 to 5 counts although it begins left of 3.29. A top
    // at exactly 4.45 does not.
    if (s.y <= 4.45f || s.x1 <= 3.29f) continue;
    if (with_one.reached[i]) out.push_back("the double-jump ledge can be reached with a single jump");
    if (with_two.reached[i]) ledge = true;
  }
  if (!ledge) out.push_back("no ledge above y 4.45 right of x 3.29 that a double jump reaches");
}

// Tutorial rooms have one rule set per number; check_facts has already checked their rewards and
// settings.
void check_tutorial(int n, const Level& level, const Casts& casts, const Kinds_Table& kinds,
                    std::vector<std::string>& out) {
  if (n == 1 && !(level == first_tutorial_room())) out.push_back("t1 differs from the authored first tutorial room");
  if (n == 2) check_double_jump_ledge(level, out);
  if (n == 3 && enemy_count(level, kinds) != 2)
    out.push_back("t3 needs exactly two enemies (the portal hint shows when one is left)");
  if (n == 4) {
    if (casts.size() != 1 || !has(casts, "e_spider") || casts.at("e_spider") != 1)
      out.push_back("t4 places one e_spider");
    if (level.plat.empty()) out.push_back("t4 teaches platforms and has none");
  }
}

}  // namespace

// Grounds are centre and size: the floor's top is -3.17 + 6.57 / 2 = 0.115, just at the entry's
// feet. The walls' inner faces lie at x -9.445 and 6.87, with entry and exit between them.
Level first_tutorial_room() {
  Level level;
  level.entr = {-7.44f, 0.1f};
  level.exit = {4.84f, 0.55f};
  level.grounds = {{0.74f, -3.17f, 39.08f, 6.57f}, {-14.08f, 6.38f, 9.27f, 12.55f}, {13.79f, 6.38f, 13.84f, 12.55f}};
  return level;
}

// Built on the first call and returned by reference, so callers may keep the reference.
const std::vector<std::string>& kinds_unplaced_by_table() {
  static const std::vector<std::string> kinds{"e_forest_dad_wolf", "e_graveyard_bat_child", "e_nightfall_bat",
                                              "e_bud_green",       "e_giga_metalon",        "e_frost_alpha_wolf",
                                              "e_frost_wolf",      "e_frost_flairy",        "e_frost_bud",
                                              "e_frost_skeleton",  "e_forest_snake_child",  "e_frost_metalon"};
  return kinds;
}

std::vector<std::string> check_facts(std::string_view key_text, const Level& level, const Kinds_Table& kinds) {
  std::vector<std::string> out;
  std::optional<Room_Key> key = parse_room_key(key_text);
  // Every later rule needs the parsed key, so a bad one is the only problem returned.
  if (!key) return {fmt::format("{} is not a room key", key_text)};
  Room_Rewards want = rewards_for(*key);
  if (Room_Rewards{level.sc, level.xp, level.run_xp} != want)
    out.push_back(fmt::format("rewards sc {} xp {} run_xp {}, the position rule gives {} {} {}", level.sc, level.xp,
                              level.run_xp, want.sc, want.xp, want.run_xp));
  Casts casts = casts_of(level);
  check_setting(*key, casts, kinds, out);
  if (key->world == 0) {
    check_tutorial(key->number, level, casts, kinds, out);
    return out;
  }
  if (key_text == "1_1") {
    // Two placements and two kinds mean one placement of each, so e_bat's two points must sit in a
    // single placement.
    bool ok = level.e.size() == 2 && casts.size() == 2 && has(casts, "e_bat_triple") && casts.at("e_bat_triple") == 1 &&
              has(casts, "e_bat") && casts.at("e_bat") == 2 && level.plat.size() == 2 && level.grounds.size() == 4;
    if (!ok) out.push_back("1_1 needs one e_bat_triple and one e_bat placement of two points, 2 platforms, 4 grounds");
  }
  if (key->position() == 5) {
    // 3_45 and 4_5 swap the angel for the ghost one; both are position 5, as (45 - 1) % 10 + 1 =
    // 5. Placing both angels is an error in either case.
    bool ghost = key_text == "3_45" || key_text == "4_5";
    const char* angel = ghost ? "ghost_angel" : "angel";
    const char* other = ghost ? "angel" : "ghost_angel";
    if (!has(casts, "ad_merchant") || !has(casts, angel) || has(casts, other))
      out.push_back(fmt::format("merchant room must place ad_merchant and {}", angel));
    if (enemy_count(level, kinds) != 0) out.push_back("merchant room places enemies");
  }
  if ((key_text == "3_37" || key_text == "3_38") && !has(casts, "e_fire_gargoyle_right"))
    out.push_back("room must also place e_fire_gargoyle_right");
  for (const Boss_Room& b : kBosses) {
    if (key_text != b.key) continue;
    if (!has(casts, b.boss)) out.push_back(fmt::format("boss room must place {}", b.boss));
    check_boss_company(key_text, casts, out);
    check_boss_alone(key_text, casts, out);
  }
  // Goes by role rather than name, so it also catches a boss kind that the kinds table does not
  // list as an enemy.
  if (key->position() == 10 && enemy_count(level, kinds) == 0) out.push_back("boss room places no enemy");
  return out;
}

}  // namespace vorlash::rooms
