// The program against a real HTTP server on loopback that answers with records of the wrong
// shape, answers late or not at all: the game stays playable from the built-in texts, and a
// headless run sees a late answer at the same tick on any machine.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_program.hpp"
#include "tests/remote/loopback_server.hpp"
#include "world/builtin/builtin_content.hpp"

namespace {

namespace fs = std::filesystem;
using vorlash::test_support::LoopbackServer;

// Serves `values` (key -> text) as the remote table after `delay`.
void serve(LoopbackServer& server, const nlohmann::json& values,
           std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
  // The handler outlives this call, so it takes the body and the delay as copies. It takes the
  // server by reference, because that object owns the handler and its hit count.
  const std::string body = values.dump();
  server.server().Get("/config", [&server, body, delay](const httplib::Request&, httplib::Response& res) {
    // Counted before the hold, so a request the client gives up on still shows in the count.
    ++server.hits;
    // The response goes out only when the handler returns, so holding here keeps the client
    // without an answer for the whole delay.
    if (delay.count() > 0) server.hold(delay);
    res.set_content(body, "application/json");
  });
}

// Plays zone 1 with a fixed seed, so two calls differ only in the served table, its delay and the
// frame count. The run is verbose because the tests search its log for the "Content:" lines, and
// the report lands in `dir`/r.json.
ProgramResult play_zone_one(const fs::path& dir, const std::string& url, int frames = 600) {
  return run_vorlash("--headless --verbose --seed 5 --zone 1 --frames " + std::to_string(frames) + " --data-dir " +
                     dir.string() + " --remote-config " + url + " --report " + (dir / "r.json").string());
}

TEST(RemoteRecords, AZoneListOfTheWrongShapeIsReplacedByTheBuiltInOne) {
  const nlohmann::json shapes[] = {5, "not json at all", nlohmann::json::array(), {{"a", nullptr}}, {{"w", {}}}};
  for (const nlohmann::json& worlds : shapes) {
    SCOPED_TRACE(worlds.dump());
    // Each shape gets its own server: a second handler for the same path would not replace the
    // first.
    LoopbackServer server;
    // The table carries texts; a non-string value stands for its own JSON text.
    serve(server, {{"worlds", worlds}});
    // The folder is emptied for each shape, so a report left by the previous one cannot be read as
    // this one's.
    fs::path dir = fresh_dir("remote_worlds");
    ProgramResult r = play_zone_one(dir, server.url("/config"));
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("Content: worlds cannot be used"), std::string::npos);
    EXPECT_EQ(r.output.find("The zone list is empty"), std::string::npos);
    nlohmann::json report = read_json(dir / "r.json");
    // The fetch itself counts as a success; only the unusable value is replaced, not the whole
    // table.
    EXPECT_EQ(report["gi"]["remote_config"], "remote");
    EXPECT_EQ(report["gi"]["Last_world_index"], 20);
    EXPECT_EQ(report["scene_name"], "run");
    EXPECT_EQ(report["world"]["current_world_index"], 1);
    EXPECT_TRUE(report["player"].is_object()) << "zone 1 is played";
  }
}

TEST(RemoteRecords, EveryRecordKindOfTheWrongShapeFallsBackToItsBuiltInText) {
  nlohmann::json values;
  // The sequence claims rooms 1 to 4 but lists none.
  values["w1-1"] = R"({"level_sequences":[{"env":"env_forest_1","first":1,"last":4,"difficulty":1,"levels":[]}]})";
  // Every room zone 1 can start in, each broken another way.
  values["1_1"] = R"({"entr":{"x":0,"y":0},"exit":{"x":5,"y":0},"grounds":[]})";
  // Has grounds but neither entr nor exit, the reverse of the record above.
  values["1_2"] = R"({"grounds":[{"x":0,"y":-3,"z":30,"w":6}]})";
  // Complete except that the ground's z is -30.
  values["1_3"] = R"({"entr":{"x":0,"y":0},"exit":{"x":5,"y":0},"grounds":[{"x":0,"y":-3,"z":-30,"w":6}]})";
  // A sound ground this time; the negative sc is what differs.
  values["1_4"] = R"({"entr":{"x":0,"y":0},"exit":{"x":5,"y":0},"grounds":[{"x":0,"y":-3,"z":30,"w":6}],"sc":-9})";
  // Breaks the record of each built-in key that starts with "e_", so it does not matter which
  // enemies the chosen room holds.
  for (const std::string& key : vorlash::builtin_keys())
    if (key.rfind("e_", 0) == 0) values[key] = R"({"mult":"1","hp":"-5","crit":".5","dmg":"9","fr":"1"})";
  values["player_config"] = R"({"base_health":-1})";
  LoopbackServer server;
  serve(server, values);
  fs::path dir = fresh_dir("remote_kinds");
  ProgramResult r = play_zone_one(dir, server.url("/config"));
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  nlohmann::json report = read_json(dir / "r.json");
  EXPECT_EQ(report["gi"]["remote_config"], "remote");
  EXPECT_EQ(report["scene_name"], "run");
  // The room is read from the report instead of being assumed. If it were not one of the four
  // broken above, the log check below would fail.
  const std::string room = report["world"]["level_name"];
  for (const std::string& key : {std::string("w1-1"), room, std::string("player_config")})
    EXPECT_NE(r.output.find("Content: " + key + " cannot be used"), std::string::npos) << key;
  EXPECT_NE(r.output.find("Content: e_"), std::string::npos) << "the room's enemies";
  EXPECT_NE(r.output.find("hp is negative"), std::string::npos);
  ASSERT_TRUE(report["player"].is_object());
  EXPECT_GT(report["player"]["health"].get<double>(), 0) << "the built-in tuning's health, not -1";
  EXPECT_GT(report["world"]["enemies"].get<int>(), 0) << "the built-in room has its enemies";
}

// Texts of the right shape that still cannot be played: a zone naming a room there is none of, a
// zone list naming zones there are none of, tuning no play means, a room crowded past any room.
// Each is refused as a whole for its key's built-in record, the log naming the key and why, and
// zone 1 is played from the built-in content.
TEST(RemoteRecords, ContentOfTheRightShapeThatCannotBePlayedIsRefusedAsAWhole) {
  // A hundred placements of two hundred bats each: each list is short enough to be read.
  std::string crowded = R"({"entr":{"x":-8,"y":1},"exit":{"x":8,"y":1},"grounds":[{"x":0,"y":-3,"z":40,"w":6}],"e":[)";
  for (int i = 0; i < 100; ++i) {
    crowded += std::string(i ? "," : "") + R"({"n":"e_bat","p":[)";
    for (int k = 0; k < 200; ++k) crowded += std::string(k ? "," : "") + R"({"x":1,"y":4})";
    crowded += "]}";
  }
  crowded += "]}";
  nlohmann::json crowded_rooms;
  for (const char* room : {"1_1", "1_2", "1_3", "1_4"}) crowded_rooms[room] = crowded;
  const struct Case {
    const char* name;
    nlohmann::json values;
    std::string logged;
  } cases[] = {
      {"a zone naming a room there is none of",
       {{"w1-1", R"({"level_sequences":[{"env":"env_forest_1","first":1,"last":10,"difficulty":1,)"
                 R"("levels":["1_1","zz_1"]}]})"}},
       "Content: w1-1 cannot be used (room zz_1 cannot be built: there is no text for it); using the built-in text"},
      {"a zone list naming zones there are none of",
       {{"worlds", R"({"w":["nope","nope2"]})"}},
       "Content: worlds cannot be used (zone 0 (nope) cannot be played: there is no text for it); using the "
       "built-in text"},
      {"a shot rate no tuning means",
       {{"player_config", R"({"base_attack_speed":1e30})"}},
       "Content: player_config cannot be used (base_attack_speed is 1e+30, outside 0.05 to 20); using the built-in "
       "text"},
      {"a run-experience table that does not rise",
       {{"player_config", R"({"xp_to_level_up_in_run":[50,50,50,50,50,50,50,50,50,50]})"}},
       "Content: player_config cannot be used (xp_to_level_up_in_run does not rise from entry to entry); using the "
       "built-in text"},
      {"a room crowded past any room", crowded_rooms,
       "cannot be used (the room places 20000 things, more than 256); using the built-in text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    serve(server, c.values);
    fs::path dir = fresh_dir("remote_unplayable");
    ProgramResult r = play_zone_one(dir, server.url("/config"));
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find(c.logged), std::string::npos) << r.output.substr(0, 4000);
    nlohmann::json report = read_json(dir / "r.json");
    EXPECT_EQ(report["gi"]["remote_config"], "remote");
    EXPECT_EQ(report["gi"]["Last_world_index"], 20) << "the built-in zone list";
    EXPECT_EQ(report["scene_name"], "run");
    const std::string room = report["world"]["level_name"];
    EXPECT_TRUE(room == "1_1" || room == "1_2" || room == "1_3" || room == "1_4") << room;
    EXPECT_GT(report["world"]["enemies"].get<int>(), 0) << "a built room with its enemies";
    EXPECT_LT(report["world"]["enemies"].get<int>(), 100);
    ASSERT_TRUE(report["player"].is_object());
    EXPECT_GE(report["player"]["run_level"].get<int>(), 0);
    EXPECT_LT(report["perks"]["run_level"].get<int>(), 5) << "no level-ups for nothing";
  }
}

// The answer comes long after a headless run would have spent its ticks; the run waits for it.
TEST(RemoteRecords, AHeadlessRunWaitsForALateAnswerAndPlaysTheSameOnAnyMachine) {
  nlohmann::json values;
  // Six names starting at index 0 put w1-5 at index 5. The built-in list ends at 20, so the report
  // tells the two apart.
  values["worlds"] = R"({"w":["wt","w1-1","w1-2","w1-3","w1-4","w1-5"]})";
  nlohmann::json reports[2];
  const std::chrono::milliseconds delays[] = {std::chrono::milliseconds(1500), std::chrono::milliseconds(100)};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(delays[i].count());
    LoopbackServer server;
    serve(server, values, delays[i]);
    fs::path dir = fresh_dir("remote_late");
    ProgramResult r = play_zone_one(dir, server.url("/config"), 300);
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    reports[i] = read_json(dir / "r.json");
    // An exact count: ticks spent waiting for the answer would show up here.
    EXPECT_EQ(reports[i]["frames"], 300) << "--frames counts ticks of play";
    EXPECT_EQ(reports[i]["gi"]["remote_config"], "remote");
    EXPECT_EQ(reports[i]["gi"]["Last_world_index"], 5) << "the remote zone list";
    EXPECT_EQ(server.hits.load(), 1);
  }
  // Whole sections are compared, so a field that depends on wall time would break this test once
  // added to any of the three.
  EXPECT_EQ(reports[0]["gi"], reports[1]["gi"]);
  EXPECT_EQ(reports[0]["world"], reports[1]["world"]);
  EXPECT_EQ(reports[0]["player"], reports[1]["player"]);
}

TEST(RemoteRecords, AServerThatNeverAnswersHoldsTheStartForTheStartUpWaitOnly) {
  LoopbackServer server;
  server.server().Get("/config", [&server](const httplib::Request&, httplib::Response& res) {
    // Longer than both the 3 s start-up wait and the 8 s request time-out, so the server cannot be
    // what ends the wait.
    server.hold(std::chrono::seconds(30));
    res.set_content("{}", "application/json");
  });
  fs::path dir = fresh_dir("remote_hang");
  auto began = std::chrono::steady_clock::now();
  ProgramResult r = play_zone_one(dir, server.url("/config"), 300);
  const auto took = std::chrono::steady_clock::now() - began;
  // Comes before the first ASSERT, which may leave the test early.
  server.release();
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  // The lower bound allows 100 ms of slack under 3 s. The upper one leaves 4.5 s for starting the
  // program and playing 300 ticks, yet stays below 8 s.
  EXPECT_GE(took, std::chrono::milliseconds(2900)) << "the wait is the setting's 3 s";
  EXPECT_LT(took, std::chrono::milliseconds(7500)) << "not the request's 8 s time-out";
  nlohmann::json report = read_json(dir / "r.json");
  EXPECT_EQ(report["gi"]["remote_config"], "built-in (timed out)");
  EXPECT_EQ(report["frames"], 300);
  EXPECT_EQ(report["world"]["current_world_index"], 1);
}

}  // namespace
