// The autoplay player through the real program: its flags checked, a whole run of zone 1 played
// to its end with the balance file written, zone 1 played by the novice as a newcomer, and talents
// bought between runs.
#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/date_time.hpp"
#include "game/save/save_data.hpp"
#include "run_program.hpp"

namespace {

// Runs the program with autoplay flags and judges it from outside, by its exit status, its printed
// text and the files it leaves. Each test that plays takes its own folder from fresh_dir and
// checks the status before it opens what the run wrote. read_lines turns the balance file into
// JSON in file order: one line per run, then one for the zone. The talents test also writes a save
// before the program starts and reads it back with --dump-save, so prices, purchases and gold can
// be reckoned against each other.
TEST(BotProgram, BadBotFlagsExitWithStatusTwoAndSayWhy) {
  // The message is looked for as a substring of the output, so a row may hold just the telling
  // part of a longer refusal, as the save-for-0 row does.
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--bot --soak-rooms 5", "--soak-rooms needs --zone N (or --room KEY)"},
      {"--bot --zone 1 --scene sandbox", "--bot plays the game and cannot be combined with --scene sandbox"},
      {"--bot --zone 1 --perk-policy first", "--perk-policy cannot be combined with --bot"},
      {"--zone 1 --runs 3", "--runs is a setting of the autoplay player and needs --bot"},
      {"--zone 1 --bot-fresh", "--bot-fresh is a setting of the autoplay player and needs --bot"},
      {"--zone 1 --balance b.jsonl", "--balance is a setting of the autoplay player and needs --bot"},
      {"--bot --zone 1 --runs 0", "--runs needs a whole number from 1 to 100000, not '0'"},
      {"--bot --zone 1 --runs many", "--runs needs a whole number from 1 to 100000, not 'many'"},
      {"--bot --zone 1 --bot-perks best", "--bot-perks needs first, random or score:NAME, not 'best'"},
      {"--bot --zone 1 --bot-perks score:", "--bot-perks score:: there is no score table"},
      {"--bot --zone 1 --bot-perks score:../x", "--bot-perks score:../x: there is no score table by that name"},
      {"--bot --zone 1 --bot-perks score:nope", "there is no score table content/bot/nope.json"},
      {"--bot --zone 1 --bot-revive sometimes", "--bot-revive needs never, crystals or always, not 'sometimes'"},
      {"--bot --zone 1 --bot-powers often", "--bot-powers needs never, when-hurt or on-boss, not 'often'"},
      {"--bot --zone 1 --bot-skill expert", "--bot-skill needs skilled or novice, not 'expert'"},
      {"--bot --zone 1 --bot-talents sometimes", "--bot-talents needs always, never or save-for-N"},
      {"--bot --zone 1 --bot-talents save-for-0", "(N from 1 to 48), not 'save-for-0'"},
      {"--zone 1 --bot-talents always", "--bot-talents is a setting of the autoplay player and needs --bot"},
      {"--zone 1 --bot-skill novice", "--bot-skill is a setting of the autoplay player and needs --bot"},
      {"--bot --zone 1 --balance /no/such/dir/b.jsonl", "--balance /no/such/dir/b.jsonl"},
      {"--zone 1 --soak-rooms 5", "--soak-rooms is a setting of the autoplay player and needs --bot"},
      {"--bot --zone 1 --soak-rooms 0", "--soak-rooms needs a whole number from 1 to 1000000, not '0'"},
      {"--bot --zone 1 --soak-rooms 1e3", "--soak-rooms needs a whole number from 1 to 1000000, not '1e3'"},
      {"--bot --zone 1 --soak-rooms 5 --runs 2", "--soak-rooms cannot be combined with --runs"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_vorlash(c.args);
    // These are expectations rather than assertions, so one flag accepted by mistake does not hide
    // the rows after it; the arguments are printed to tell the rows apart.
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  ProgramResult help = run_vorlash("--help");
  // "--bot " ends in a space on purpose: without it, "--bot-fresh" or "--bot-perks" in the help
  // would satisfy the search even if the plain flag were not listed.
  for (const char* flag : {"--bot ", "--runs N", "--bot-fresh", "--bot-perks P", "--bot-revive P", "--bot-powers P",
                           "--bot-skill S", "--bot-talents P", "--balance FILE", "--soak-rooms N"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

// The ordered JSON type keeps keys as the file has them, which the key checks below depend on. A
// file that cannot be opened gives an empty list, caught by the callers' size checks; a malformed
// line throws and fails the test.
std::vector<nlohmann::ordered_json> read_lines(const std::filesystem::path& path) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

TEST(BotProgram, PlaysZoneOneToItsEndAndWritesTheBalanceLines) {
  std::filesystem::path dir = fresh_dir("bot_zone_1");
  std::filesystem::path balance = dir / "b.jsonl";
  ProgramResult r = run_vorlash(
      "--headless --zone 1 --bot --seed 6 --bot-perks score:shooter --bot-revive crystals "
      "--data-dir " +
      (dir / "data").string() + " --balance " + balance.string() + " --report " + (dir / "r.json").string() +
      " --frames 200000");
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<nlohmann::ordered_json> lines = read_lines(balance);
  // This has to stop the test when it fails, because lines[0] and lines[1] are indexed without
  // another check.
  ASSERT_EQ(lines.size(), 2u) << "one run, then its zone";
  const nlohmann::ordered_json& run = lines[0];
  std::vector<std::string> keys;
  for (const auto& [k, v] : run.items()) keys.push_back(k);
  // Comparing vectors pins the order of the keys as well as their names, so adding, dropping or
  // moving a field in the balance line fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"zone", "seed", "result", "rooms_cleared", "game_time", "damage_taken",
                                            "deaths", "revives", "perks", "talents", "gold", "xp"}));
  std::string result = run["result"];
  EXPECT_TRUE(result == "won" || result == "lost") << "the run ends, not stuck: " << run.dump();
  EXPECT_EQ(run["zone"], 1);
  EXPECT_EQ(run["seed"], 6);
  EXPECT_GE(run["rooms_cleared"].get<int>(), 4) << run.dump();
  EXPECT_FALSE(run["perks"].empty()) << "the level-up screens were answered";
  EXPECT_GT(run["gold"].get<int>(), 0) << "a won or lost run banks its gold";
  const nlohmann::ordered_json& zone = lines[1];
  keys.clear();
  for (const auto& [k, v] : zone.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"zone", "runs", "clear_rate", "median_game_time", "median_damage_taken",
                                            "most_picked", "least_picked"}));
  // With a single run the summary can be worked out from that run: the rate is exactly 1 or 0, and
  // the median is the run's own time.
  EXPECT_EQ(zone["runs"], 1);
  EXPECT_EQ(zone["clear_rate"], result == "won" ? 1.0 : 0.0);
  EXPECT_EQ(zone["median_game_time"], run["game_time"]);
  // The run's time plus the start, the first room's loading and, back in the menu, the results
  // closed and the bar's count-up.
  EXPECT_NEAR(read_json(dir / "r.json")["time"].get<double>(), run["game_time"].get<double>(), 12.0)
      << "the program ends with the run and what the menu shows of it";
}

// A newcomer's first zone: the novice, without talents, gets through the zone's first four rooms in
// most fresh runs, and beats the zone's boss from a fresh start. Clean rooms make the rest of a
// session harder, but every fresh run is a new player's first and starts at the base difficulty.
TEST(BotProgram, FreshNoviceRunsClearTheFirstRoomsOfZoneOneAndBeatItsBoss) {
  std::filesystem::path dir = fresh_dir("bot_novice");
  // The balance keys checked above hold no difficulty factor, so the factors come from this run's
  // printed text, searched by the two patterns further down.
  ProgramResult r =
      run_vorlash("--headless --bot --bot-fresh --bot-skill novice --zone 1 --runs 4 --seed 1 --verbose --data-dir " +
                  (dir / "zone").string() + " --balance " + (dir / "zone.jsonl").string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<nlohmann::ordered_json> lines = read_lines(dir / "zone.jsonl");
  ASSERT_EQ(lines.size(), 5u) << "four runs, then their zone";
  // Each comparison adds 0 or 1: runs that clear 9, 3, 4 and 2 rooms make 2, which is just enough.
  // The second string gathers the counts for the failure message.
  int through = 0;
  std::string cleared;
  for (size_t i = 0; i < 4; ++i) {
    through += lines[i]["rooms_cleared"].get<int>() >= 4;
    cleared += " " + std::to_string(lines[i]["rooms_cleared"].get<int>());
  }
  EXPECT_GE(through, 2) << "rooms cleared per run:" << cleared;

  // Group 1 is the run's number and group 2 its factor. The end pattern captures the factor alone,
  // and cannot match a start line because there a bracket follows the number, not a word.
  const std::regex start(R"(BOT: run (\d+) \(seed \d+\) starts at difficulty factor (\d+))");
  const std::regex end(R"(BOT: run \d+ \w+ in room .*, difficulty factor (\d+))");
  int starts = 0, raised = 0;
  // A default-made iterator marks the end of the matches. Both iterators point into r.output, so r
  // must not be reassigned until the two loops are done.
  for (std::sregex_iterator it(r.output.begin(), r.output.end(), start), last; it != last; ++it, ++starts)
    EXPECT_EQ((*it)[2], "0") << "run " << (*it)[1];
  for (std::sregex_iterator it(r.output.begin(), r.output.end(), end), last; it != last; ++it)
    raised += (*it)[1] != "0";
  // Without this count the loop over the start lines would pass when nothing matched, for instance
  // after a change in the wording of the message.
  EXPECT_EQ(starts, 4);
  EXPECT_GT(raised, 0) << "no run ended above the base difficulty, so none tested the next one's start";

  // The boss fight gets a data folder of its own, so nothing saved by the four zone runs reaches
  // it.
  r = run_vorlash("--headless --bot --bot-fresh --bot-skill novice --room 1_10 --seed 1 --data-dir " +
                  (dir / "boss").string() + " --balance " + (dir / "boss.jsonl").string());
  ASSERT_EQ(r.status, 0) << r.output;
  lines = read_lines(dir / "boss.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["result"], "won") << lines[0].dump();
}

// A player with a full purse: between the two runs the bot buys talents on the talents screen
// until the gold falls short, and the second run starts with them (and says so in its line).
TEST(BotProgram, AlwaysBuysTalentsBetweenRunsUntilTheGoldFallsShort) {
  std::filesystem::path dir = fresh_dir("bot_talents");
  vorlash::Save_Data d;
  d.lives = 5;
  d.gold = 20000;
  d.player_level = 2;
  d.player_xp = 300;
  d.last_unlocked_level = 1;
  d.world_to_play = 1;
  // One reading of the clock fills all three dates, so the save shows no gap between them.
  const engine::DateTime now = engine::DateTime::utc_now();
  d.last_session_date = d.last_life_time = d.last_recorded_time = {now.ticks, 1};
  // An output stream does not create missing folders; without this step the write would fail
  // silently and the save would never be there.
  std::filesystem::create_directories(dir / "data");
  std::vector<uint8_t> bytes = vorlash::encode_save(d);
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the program starts. Binary mode keeps them from being altered as text.
  std::ofstream(dir / "data" / "save.sav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // --bot-fresh is left out, since the second run has to go on from the gold and talents the first
  // one leaves.
  ProgramResult r = run_vorlash("--headless --bot --bot-talents always --room 1_10 --runs 2 --seed 4 --data-dir " +
                                (dir / "data").string() + " --balance " + (dir / "b.jsonl").string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<nlohmann::ordered_json> lines = read_lines(dir / "b.jsonl");
  ASSERT_EQ(lines.size(), 3u) << r.output;
  EXPECT_EQ(lines[0]["talents"], nlohmann::ordered_json(std::vector<int>(8, 0))) << "the first run starts at once";
  std::vector<int> levels = lines[1]["talents"];
  ASSERT_EQ(levels.size(), 8u);
  // The first run started with all levels at zero, so the sum of the levels is also the number of
  // purchases, which the price sum below uses.
  int bought = 0;
  for (int level : levels) bought += level;
  // 20000 gold buys the first ten prices (250 ... 4000, 18600 in all), and more if the first run
  // banked gold.
  EXPECT_GE(bought, 10) << lines[1].dump();
  // The lowest level can only grow while talents are bought, so the limit taken from the final
  // levels is never tighter than the one at the time of a purchase. With a lowest level of 0 a
  // talent may reach 3, with 1 it may reach 5.
  const int lowest = *std::min_element(levels.begin(), levels.end());
  // A talent rises only from two above twice the lowest level or less.
  for (int level : levels) EXPECT_LE(level, 2 * lowest + 3) << lines[1].dump();
  ProgramResult dump = run_vorlash("--dump-save " + (dir / "data" / "save.sav").string());
  nlohmann::json saved = nlohmann::json::parse(dump.output);
  int owned = 0;
  for (size_t i = 0; i < 8; ++i) owned += saved["upgrades"][i].get<int>();
  EXPECT_EQ(owned, bought) << "every purchase was saved, none after the last run";
  // The default prices: 250, 350, 500, then 1000 rising by 500.
  auto price = [](int owned_before) {
    constexpr int kFirst[] = {250, 350, 500};
    // The price depends on how many talents are owned in all, not on which one is bought: price(2)
    // is 500, price(3) is 1000 and price(9) is 4000.
    return owned_before < 3 ? kFirst[owned_before] : 1000 + 500 * (owned_before - 3);
  };
  int spent = 0;
  for (int t = 0; t < bought; ++t) spent += price(t);
  // This is the purse between the runs, before the second run's gold. If the first run banked 600
  // and ten were bought, it is 20600 - 18600 = 2000, below the eleventh price of 4500.
  const int left = 20000 + lines[0]["gold"].get<int>() - spent;
  EXPECT_LT(left, price(bought)) << "the bot stopped only when the gold fell short";
  // The second run's gold is added last: with 2000 left and 700 banked the save must hold 2700, so
  // a charge at any other price shows up here.
  EXPECT_EQ(saved["gold"].get<int>(), left + lines[1]["gold"].get<int>()) << "nothing charged but the prices";
}

}  // namespace
