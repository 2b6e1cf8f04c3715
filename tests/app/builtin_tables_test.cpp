// The built-in content as the program serves it (the texts a player gets when the remote
// configuration is out of reach: the built-in source, which `vorlash --print-key KEY` prints too)
// against the tables the game's content is written in: the zone list, the zone records, the enemy
// tuning, the room rewards and the rooms' named placements. These tables are the game's own data,
// not balance levers, so any drift of the served texts from them fails here.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/records/record_json.hpp"
#include "run_program.hpp"
#include "world/remote_config.hpp"

namespace {

using nlohmann::json;

// One per line: key, environment, rooms (unused), difficulty of rooms 1-4 and of rooms 6-9.
constexpr const char* kZoneTable = R"(
w1-1 env_forest_1 1_1-1_10 1 1
w1-2 env_forest_2 1_11-1_20 1 1.2
w1-3 env_forest_3 1_21-1_30 1.2 1.3
w1-4 env_forest_4 1_31-1_40 1.3 1.4
w1-5 env_forest_5 1_41-1_50 1.4 1.5
w2-1 env_graveyard_1 2_1-2_10 1.5 1.6
w2-2 env_graveyard_2 2_11-2_20 1 1.2
w2-3 env_graveyard_3 2_21-2_30 1.2 1.3
w2-4 env_graveyard_4 2_31-2_40 1.3 1.4
w2-5 env_graveyard_5 2_41-2_50 1.3 1.4
w3-1 env_dungeon_1 3_1-3_10 1.4 1.5
w3-2 env_dungeon_2 3_11-3_20 1.5 1.6
w3-3 env_dungeon_3 3_21-3_30 1.6 1.7
w3-4 env_dungeon_4 3_31-3_40 1.7 1.8
w3-5 env_dungeon_5 3_41-3_50 1.8 1.9
w4-1 env_forest_1 4_1-4_10 1.9 2
)";

// One per line, in table order: key, hp, dmg, fr, crit.
constexpr const char* kEnemyTable = R"(
e_bat_triple 400 70 0.5 0.05
e_bat_tutorial 200 85 0.4 0.05
e_bat 400 50 0.4 0.05
e_bat_radial 500 85 0.5 0.05
e_bat_mini_boss 2010 150 2 0.05
e_ancient_bat 5000 200 0.5 0
e_spider 400 70 0.5 0.05
e_spider_regent 500 50 1 0.05
e_spider_queen 3500 150 6 0
e_metalon_green 600 100 0.5 0.05
e_metalon_blue 600 120 0.5 0.05
e_forest_snake 400 90 0.5 0.05
e_forest_snake_child 105 50 0.5 0.05
e_bud 500 90 0.5 0.1
e_bud_bomber 450 80 0.5 0.1
e_bud_rose 5500 225 0.5 0
e_forest_bee 350 60 0.5 0.1
e_forest_queen_bee 2250 150 0.5 0.1
e_grand_metalon 6000 250 0.5 0
e_forest_wolf 510 90 0.5 0.1
e_forest_dad_wolf 1000 150 0.5 0.1
e_alpha_wolf 5000 200 0.4 0.1
e_graveyard_undead_wolf 520 85 0.5 0.1
e_graveyard_spider 480 70 0.5 0.1
e_graveyard_bat 400 60 0.4 0.1
e_graveyard_bat_child 150 40 0.4 0.1
e_graveyard_bat_double 450 80 0.5 0.1
e_graveyard_morguerso 500 60 0.5 0.1
e_graveyard_morguerso_guided 500 100 0.5 0.1
e_graveyard_forsaken_morguerso 4500 200 0.5 0.1
e_spider_toxic_queen 4200 150 0.5 0.1
e_graveyard_skeleton 175 75 0.5 0.1
e_graveyard_skeleton_king 3500 110 0.2 0.1
e_graveyard_priest 250 50 0.2 0.1
e_graveyard_necromancer 250 80 0.4 0.1
e_graveyard_flairy 350 85 0.2 0.1
e_graveyard_deathling 400 1 999 0.1
e_graveyard_shinigami 6000 95 0.7 0.1
e_graveyard_chewer 450 100 0.2 0.1
e_graveyard_bee 2500 65 0.5 0.1
e_dungeon_metalon 500 100 0.5 0.1
e_dungeon_snake 400 80 0.7 0.1
e_dungeon_flairy 350 90 0.6 0.1
e_dungeon_morguerso 400 80 0.5 0.1
e_dungeon_abomination 200 90 0.5 0.1
e_bud_light 435 65 0.2 0.1
e_cactrollen_boss 3000 90 0.2 0.1
e_dungeon_cactrollen 550 100 0.2 0.1
e_dungeon_basilisk 7000 110 0.8 0.1
e_mega_abomination 7250 115 0.4 0.1
e_dungeon_priest 305 60 0.4 0.1
e_dungeon_knight 350 40 0.4 0.1
e_dungeon_glaceon_dragon 700 100 0.4 0.1
e_dungeon_infernum_dragon 700 20 999 0.1
e_dungeon_red_eyes_black_dragon 7000 15 999 0.1
e_evil_robot_of_deepest_darkness 7500 1 0.1 0.1
e_spider_queen_undead 8500 150 0.5 0.1
e_nightfall_bat 9000 130 0.5 0.1
e_bud_green 9500 155 0.5 0.1
e_giga_metalon 10000 160 0.5 0.1
e_frost_alpha_wolf 5250 80 0.5 0.1
e_frost_wolf 850 155 0.5 0.1
e_frost_flairy 800 100 0.5 0.1
e_frost_bud 750 110 0.5 0.1
e_frost_skeleton 650 100 0.5 0.1
e_frost_metalon 850 110 0.5 0.1
)";

// Each boss room's whole cast: a kind alone is placed once, "NAME*N" N times, "NAME+" at least
// twice; "spikes" stands for any spike trap.
constexpr const char* kBossCasts = R"(
1_10 e_spider_queen
1_20 e_ancient_bat
1_30 e_bud_rose
1_40 e_grand_metalon
1_50 e_alpha_wolf
2_10 e_graveyard_bat_double*3
2_20 e_spider_toxic_queen
2_30 e_graveyard_forsaken_morguerso
2_40 e_graveyard_skeleton_king e_graveyard_priest+ e_graveyard_necromancer e_graveyard_skeleton+
2_50 e_graveyard_shinigami e_hole
3_10 e_cactrollen_boss spikes
3_20 e_dungeon_basilisk e_hole
3_30 e_mega_abomination spikes e_dungeon_abomination+
3_40 e_evil_robot_of_deepest_darkness e_dungeon_priest e_dungeon_flairy+ spikes
3_50 e_dungeon_infernum_dragon e_dungeon_red_eyes_black_dragon
4_10 e_spider_queen_undead
)";

// The kinds no built-in room places (enemies bring them, by name).
constexpr const char* kUnplacedKinds =
    "e_forest_dad_wolf e_graveyard_bat_child e_nightfall_bat e_bud_green e_giga_metalon e_frost_alpha_wolf "
    "e_frost_wolf e_frost_flairy e_frost_bud e_frost_skeleton e_forest_snake_child e_frost_metalon";

// Splits a table into lines and each line into words, all kept as text. The raw strings open with
// a line break, so the first line is blank; blank lines are dropped, and row[0] is therefore there
// for every row returned.
std::vector<std::vector<std::string>> rows(const char* table) {
  std::vector<std::vector<std::string>> out;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    if (!row.empty()) out.push_back(std::move(row));
  }
  return out;
}

// Here line breaks count as ordinary white space, so the whole text gives one flat list.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The 164 room keys of the built-in table, zone by zone.
std::vector<std::string> authored_rooms() {
  // Four tutorial rooms, 3 * 50 for worlds 1 to 3 and ten for world 4 make 164. Rooms of world 4
  // past the tenth are not part of this table.
  std::vector<std::string> keys;
  for (int n = 1; n <= 4; ++n) keys.push_back(fmt::format("t{}", n));
  for (int world = 1; world <= 3; ++world)
    for (int n = 1; n <= 50; ++n) keys.push_back(fmt::format("{}_{}", world, n));
  for (int n = 1; n <= 10; ++n) keys.push_back(fmt::format("4_{}", n));
  return keys;
}

// What the built-in source answers for each key, as the running game asks it; "" for no text.
std::map<std::string, std::string> served(const std::vector<std::string>& keys) {
  std::map<std::string, std::string> texts;
  for (const std::string& key : keys) {
    // A new slot for each key keeps one answer from showing up under the next. Every key asked
    // gets an entry, empty if there was no text, so callers can use at() on it.
    vorlash::Json_Container_For_Corotines slot;
    vorlash::answer_from_builtin(key, slot);
    EXPECT_FALSE(slot.failed) << key;
    texts[key] = slot.result.value_or("");
  }
  return texts;
}

// What `vorlash --print-key` prints for each key, in one shell; "" for no text.
std::map<std::string, std::string> printed(const std::vector<std::string>& keys) {
  // The keys go into the shell's list without quotes, so they must hold no spaces or characters
  // special to the shell, as is true of the room, zone and enemy names used here.
  std::string script = "for k in";
  for (const std::string& k : keys) script += " " + k;
  // A key the program fails on leaves "FAILED key" in its text, which then differs from the served
  // one. The status checked below cannot show that, because the last command in the loop is an
  // echo.
  script += "; do " + vorlash_binary() + " --print-key \"$k\" 2>/dev/null || echo \"FAILED $k\"; echo \"=== $k\"; done";
  ProgramResult r = run_command(script);
  EXPECT_EQ(r.status, 0) << r.output;
  std::map<std::string, std::string> texts;
  std::istringstream lines(r.output);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    // The marker follows the text it names, so what has been gathered so far belongs to this key
    // and must be cleared for the next. The program's output has to end in a line break, or the
    // marker would be joined to the text and missed.
    if (line.starts_with("=== ")) {
      texts[line.substr(4)] = text;
      text.clear();
    } else {
      // Lines are joined without their breaks, so a text printed over several lines compares equal
      // only if the served one has no breaks in it.
      text += line;
    }
  }
  return texts;
}

json served_json(const std::string& key) {
  const std::string text = served({key}).at(key);
  // With exceptions turned off a bad text becomes a discarded value, and the expectation below can
  // then report the key together with the text.
  json j = json::parse(text, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << key << ": " << text;
  return j;
}

// Numbers in enemy records are strings without a leading zero below 1: ".05", ".0", "2".
std::string stored_number(const std::string& table_value) {
  // A bare zero needs its own case, since it does not begin with "0." and would otherwise pass
  // through unchanged. Working on the text avoids any rounding: "0.05" loses its first character
  // and "400" stays as it is.
  if (table_value == "0") return ".0";
  if (table_value.starts_with("0.")) return table_value.substr(1);
  return table_value;
}

// Taking 1 off before the remainder and adding it back makes the tenth room 10 rather than 0: 3_45
// gives 44 % 10 + 1 = 5 and 1_10 gives 9 % 10 + 1 = 10. A tutorial key such as t1 has no number to
// read after an underscore and would make stoi throw, so callers must leave those out.
int position_in_zone(const std::string& room) {
  int number = std::stoi(room.substr(room.find('_') + 1));
  return (number - 1) % 10 + 1;
}

TEST(BuiltinTables, TheZoneListAndEveryZoneRecordAreServedAsWritten) {
  // The tutorial zone comes first, then five zones for each of four worlds, 21 names in all. JSON
  // arrays compare element by element, so the order is checked too.
  std::vector<std::string> zone_list = {"wt"};
  for (int world = 1; world <= 4; ++world)
    for (int zone = 1; zone <= 5; ++zone) zone_list.push_back(fmt::format("w{}-{}", world, zone));
  EXPECT_EQ(served_json("worlds"), json({{"w", zone_list}}));

  // Each tutorial sequence holds a single room: the second is env_forest_2, first and last both 2,
  // with the levels list ["t2"].
  json tutorial = json::array();
  for (int n = 1; n <= 4; ++n)
    tutorial.push_back({{"env", fmt::format("env_forest_{}", n)},
                        {"first", n},
                        {"last", n},
                        {"difficulty", 1.0},
                        {"levels", {fmt::format("t{}", n)}}});
  EXPECT_EQ(served_json("wt"), json({{"level_sequences", tutorial}}));

  for (const auto& row : rows(kZoneTable)) {
    const std::string& key = row[0];
    SCOPED_TRACE(key);
    // The digits are read at fixed places, so world and zone must be one digit each. For w2-3 they
    // are 2 and 3, and base is 20, the number of rooms in that world before the zone.
    int world = key[1] - '0', zone = key[3] - '0', base = 10 * (zone - 1);
    json zone_json = served_json(key);
    ASSERT_TRUE(zone_json.contains("level_sequences"));
    const json& sequences = zone_json["level_sequences"];
    ASSERT_EQ(sequences.size(), 4u);
    // Every zone is cut the same way: rooms 1 to 4, room 5 alone, rooms 6 to 9, room 10 alone. The
    // table gives a difficulty for the two long stretches only; room 5 is always 0 and room 10
    // always 1, so w1-2 gives 1, 0, 1.2 and 1.
    const int firsts[] = {1, 5, 6, 10}, lasts[] = {4, 5, 9, 10};
    const double difficulties[] = {std::stod(row[3]), 0, std::stod(row[4]), 1};
    for (size_t i = 0; i < 4; ++i) {
      const json& s = sequences[i];
      EXPECT_EQ(s["env"], row[1]);
      EXPECT_EQ(s["first"], firsts[i]);
      EXPECT_EQ(s["last"], lasts[i]);
      EXPECT_NEAR(s["difficulty"].get<double>(), difficulties[i], 1e-6) << "sequence " << i;
      std::vector<std::string> rooms;
      // Sequences count rooms within the zone, while room keys count through the whole world: the
      // third sequence of w2-3 covers 6 to 9 and must list 2_26 to 2_29.
      for (int n = firsts[i]; n <= lasts[i]; ++n) rooms.push_back(fmt::format("{}_{}", world, base + n));
      EXPECT_EQ(s["levels"], json(rooms));
    }
  }
  // The zones of world 4 after its first have records too, so the whole list can be played: the
  // frost forest's, each a step harder than the last.
  float last_d2 = 2;
  // The value to beat starts at 2, the table's figure for rooms 6 to 9 of w4-1. Each zone must be
  // strictly above the one before; the exact figures are left open.
  for (int zone = 2; zone <= 5; ++zone) {
    SCOPED_TRACE(zone);
    json sequences = served_json(fmt::format("w4-{}", zone))["level_sequences"];
    ASSERT_EQ(sequences.size(), 4u);
    for (const json& s : sequences) EXPECT_EQ(s["env"], fmt::format("env_frost_{}", zone));
    EXPECT_EQ(sequences[3]["levels"], json({fmt::format("4_{}", 10 * zone)}));
    float d2 = sequences[2]["difficulty"].get<float>();
    EXPECT_GT(d2, last_d2);
    last_d2 = d2;
  }
}

TEST(BuiltinTables, EveryEnemyRecordIsServedAsWritten) {
  std::vector<std::vector<std::string>> table = rows(kEnemyTable);
  // The loops below test only the rows they find, so this count is what notices a line lost from
  // the table.
  ASSERT_EQ(table.size(), 66u);
  std::vector<std::string> keys;
  for (const auto& row : table) keys.push_back(row[0]);
  const std::map<std::string, std::string> texts = served(keys);
  for (const auto& row : table) {
    // The record's fields are in another order than the table's columns, hence the indexes 1, 4,
    // 2, 3. The comparison is on the exact text, so field order and quotes count: e_bat must give
    // hp "400", crit ".05", dmg "50" and fr ".4".
    const std::string expected =
        fmt::format(R"({{"mult":"1","hp":"{}","crit":"{}","dmg":"{}","fr":"{}","run_xp":0}})", stored_number(row[1]),
                    stored_number(row[4]), stored_number(row[2]), stored_number(row[3]));
    EXPECT_EQ(texts.at(row[0]), expected) << row[0];
    // And the game reads it back as those numbers.
    engine::LogCapture log;
    // The log capture has to exist before this call, so that a complaint from the parser is caught
    // and fails the next check.
    std::shared_ptr<vorlash::Remote_Enemy> read = vorlash::parse_remote_enemy(texts.at(row[0]));
    EXPECT_TRUE(log.messages().empty()) << row[0];
    // An assertion, because the pointer is dereferenced right after it.
    ASSERT_NE(read, nullptr) << row[0];
    EXPECT_EQ(*read,
              (vorlash::Remote_Enemy{1, std::stof(row[1]), std::stof(row[4]), std::stof(row[2]), std::stof(row[3])}))
        << row[0];
  }
}

TEST(BuiltinTables, RoomRewardsFollowTheRoomsPlaceInItsZone) {
  const std::vector<std::string> keys = authored_rooms();
  ASSERT_EQ(keys.size(), 164u);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    json room = served_json(key);
    for (const char* field : {"entr", "exit", "plat", "grounds", "e", "sc", "xp", "run_xp"})
      EXPECT_TRUE(room.contains(field)) << field;
    // The fallback of -1 keeps a missing field from passing for a zero: a tutorial room lacking
    // both sc and run_xp would add up to -2, not 0.
    int sc = room.value("sc", -1), xp = room.value("xp", -1), run_xp = room.value("run_xp", -1);
    // As the two must be equal, the limits on sc below hold for xp as well.
    EXPECT_EQ(sc, xp);
    EXPECT_LE(room["plat"].size(), 12u);
    EXPECT_GE(room["grounds"].size(), 3u);
    EXPECT_LE(room["grounds"].size(), 18u);
    EXPECT_LE(room["e"].size(), 10u);
    for (const json& e : room["e"]) {
      EXPECT_GE(e["p"].size(), 1u);
      EXPECT_LE(e["p"].size(), 24u);
    }
    // Tutorial rooms have to leave the loop here, before position_in_zone is asked for a number
    // their keys do not have.
    if (key[0] == 't') {
      EXPECT_EQ(sc + run_xp, 0);
      continue;
    }
    int p = position_in_zone(key);
    // World 3 gives no sc, yet its rooms still owe the same run_xp as elsewhere.
    bool paying_world = key[0] != '3';
    // Room 2_13 is third in its zone, so run_xp is 50 and sc from 15 to 39; room 3_27 is seventh,
    // so run_xp is 100 and sc is 0. Places 5 and 10 fall to the last branch.
    if (p <= 4 || (p >= 6 && p <= 9)) {
      bool early = p <= 4;
      EXPECT_EQ(run_xp, early ? 50 : 100);
      if (paying_world) {
        EXPECT_GE(sc, early ? 15 : 17);
        EXPECT_LE(sc, early ? 39 : 44);
      } else {
        EXPECT_EQ(sc, 0);
      }
    } else {
      EXPECT_EQ(sc + run_xp, 0) << "merchant and boss rooms pay nothing";
    }
  }
  // The checks above allow a range for sc; this pins the exact figures of the very first room.
  json first = served_json("1_1");
  EXPECT_EQ(first["sc"], 15);
  EXPECT_EQ(first["run_xp"], 50);
}

// Points each kind is placed at in a served room.
std::map<std::string, int> cast_of(const json& room) {
  std::map<std::string, int> cast;
  // Points are added up because a kind may have more than one entry in a room: entries of 2 and 1
  // points count as 3.
  for (const json& e : room["e"]) cast[e["n"].get<std::string>()] += static_cast<int>(e["p"].size());
  return cast;
}

TEST(BuiltinTables, RoomsPlaceWhatTheTablesName) {
  const std::vector<std::string> keys = authored_rooms();
  for (int world = 1; world <= 4; ++world)
    for (int zone = 1; zone <= (world == 4 ? 1 : 5); ++zone) {
      // This is the fifth room of each zone, from 1_5 to 3_45, and 4_5 for the one zone of world 4
      // in the table.
      std::string key = fmt::format("{}_{}", world, 10 * (zone - 1) + 5);
      bool ghost = key == "3_45" || key == "4_5";
      // Comparing the whole map also rules out anything else in these rooms, since an extra kind
      // would make the maps differ.
      EXPECT_EQ(cast_of(served_json(key)),
                (std::map<std::string, int>{{"ad_merchant", 1}, {ghost ? "ghost_angel" : "angel", 1}}))
          << key;
    }
  // Looking up an absent kind in a map with brackets gives 0, so a missing placement fails the
  // comparison instead of throwing.
  for (const char* key : {"3_37", "3_38"}) EXPECT_GT(cast_of(served_json(key))["e_fire_gargoyle_right"], 0) << key;
  EXPECT_EQ(cast_of(served_json("1_1")), (std::map<std::string, int>{{"e_bat", 2}, {"e_bat_triple", 1}}));
  // Two kinds in two entries means the pair of e_bat shares one entry with two points.
  EXPECT_EQ(served_json("1_1")["e"].size(), 2u);
  EXPECT_EQ(served_json("1_1")["plat"].size(), 2u);
  EXPECT_EQ(served_json("1_1")["grounds"].size(), 4u);
  // Both sides are parsed, so the order of the fields and the spacing do not matter here; names,
  // values and the order of the grounds do.
  EXPECT_EQ(served_json("t1"),
            json::parse(R"({"entr":{"x":-7.44,"y":0.1},"exit":{"x":4.84,"y":0.55},"plat":[],"grounds":[
              {"x":0.74,"y":-3.17,"z":39.08,"w":6.57},{"x":-14.08,"y":6.38,"z":9.27,"w":12.55},
              {"x":13.79,"y":6.38,"z":13.84,"w":12.55}],"e":[],"sc":0,"xp":0,"run_xp":0})"));

  for (const auto& row : rows(kBossCasts)) {
    const std::string& key = row[0];
    SCOPED_TRACE(key);
    std::map<std::string, int> cast = cast_of(served_json(key));
    // Every kind beginning with e_spike is folded into one count, so two sorts with 3 and 2 points
    // become "spikes" with 5. erase returns the next position, which is why the loop steps forward
    // only in the other branch.
    int spikes = 0;
    for (auto it = cast.begin(); it != cast.end();)
      if (it->first.starts_with("e_spike")) {
        spikes += it->second;
        it = cast.erase(it);
      } else {
        ++it;
      }
    // Added only when there are traps; otherwise a room without any would gain a kind its row does
    // not name and fail the last check.
    if (spikes > 0) cast["spikes"] = spikes;
    std::set<std::string> named;
    for (size_t i = 1; i < row.size(); ++i) {
      std::string kind = row[i];
      // A plain name means exactly one. A plus raises the least to 2 and sets 1000 as a cap no
      // room is expected to reach.
      int least = 1, most = 1;
      if (kind.ends_with("+")) {
        kind.pop_back();
        least = 2;
        most = 1000;
      } else if (size_t star = kind.find('*'); star != std::string::npos) {
        // The number has to be read before the name is cut at the star: "e_graveyard_bat_double*3"
        // sets both limits to 3 and leaves the bare kind.
        least = most = std::stoi(kind.substr(star + 1));
        kind.resize(star);
      }
      // "spikes" carries no plus in the table, so its least stays 1 while the upper limit is
      // lifted.
      if (kind == "spikes") most = 1000;
      named.insert(kind);
      // The brackets insert a 0 for a kind the room lacks, which fails this line. The inserted
      // name is already in the named set, so it does not also trip the loop below.
      EXPECT_GE(cast[kind], least) << kind;
      EXPECT_LE(cast[kind], most) << kind;
    }
    // The opposite direction: whatever the room places must be named in its row. Together with the
    // limits above this makes each row the room's full cast.
    for (const auto& [kind, points] : cast) EXPECT_TRUE(named.count(kind)) << kind << " is placed in a boss room";
  }

  std::vector<std::string> unplaced = words(kUnplacedKinds);
  // The list is built from string literals joined end to end; if a space at a seam were lost, two
  // names would fuse into one that no room places, and this count would show it.
  ASSERT_EQ(unplaced.size(), 12u);
  for (const std::string& key : keys) {
    std::map<std::string, int> cast = cast_of(served_json(key));
    // count looks for the kind itself, so an entry with an empty list of points would fail too,
    // and unlike brackets it adds nothing to the map.
    for (const std::string& kind : unplaced) EXPECT_EQ(cast.count(kind), 0u) << kind << " in " << key;
  }
}

// The program prints what its built-in source serves, for a key of every table.
TEST(BuiltinTables, PrintKeyPrintsTheBuiltInTexts) {
  // A sample of each sort of key: the zone list, the tutorial zone, zone records, enemies, a
  // tutorial room and ordinary rooms, and e_spike, which the enemy table above does not list.
  const std::vector<std::string> keys = {"worlds", "wt",  "w1-2", "w4-1", "e_bat_mini_boss", "e_dungeon_basilisk",
                                         "t1",     "1_1", "3_45", "4_10", "e_spike"};
  const std::map<std::string, std::string> texts = printed(keys);
  // at() throws if the printed output held no marker for a key, so a key that went missing cannot
  // pass unnoticed.
  for (const auto& [key, text] : served(keys)) EXPECT_EQ(texts.at(key), text) << key;
}

}  // namespace
