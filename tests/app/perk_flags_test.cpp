// The perk flags through the real program: checked values, the offer statistics against the
// rarity weights, and a run that starts with perks and takes its starting perk by pointer.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "combat/perk_catalogue.hpp"
#include "tests/app/run_program.hpp"

namespace {

using namespace vorlash;

// Covers an unknown name, a trailing comma, a name in the wrong case, an unknown policy, and a
// zero and a non-numeric count.
TEST(PerkFlags, BadValuesExitWithOneLineNamingTheFlag) {
  struct Case {
    const char* args;
    const char* flag;
  };
  const Case cases[] = {
      {"--perks FOO", "--perks"},           {"--perks RICOCHET,", "--perks"},
      {"--perks ricochet", "--perks"},      {"--perk-policy best", "--perk-policy"},
      {"--offer-stats 0", "--offer-stats"}, {"--offer-stats lots", "--offer-stats"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_vorlash(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.flag), std::string::npos) << r.output;
    // Exactly one newline in the whole output means one line of message, with no usage text after
    // it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  ProgramResult help = run_vorlash("--help");
  for (const char* flag : {"--perks LIST", "--perk-policy P", "--offer-stats N"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

// A chi-square test on 20000 offers of three slots, 60000 perks in all, tallied by the list each
// perk belongs to. The fixed seed makes the outcome repeatable.
TEST(PerkFlags, OfferStatsFollowTheRarityWeights) {
  ProgramResult r = run_vorlash("--offer-stats 20000 --zone 1 --seed 5");
  ASSERT_EQ(r.status, 0) << r.output;
  auto j = nlohmann::json::parse(r.output, nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.output;
  EXPECT_EQ(j["offers"], 20000);
  // Indexed by the value of list_of, so it has to keep the same order as the weights below:
  // legendary, epic, rare.
  std::array<double, 3> seen{};
  for (auto& [name, times] : j["counts"].items()) {
    auto u = upgrade_from_name(name);
    ASSERT_TRUE(u) << name;
    // Each counted perk must also be allowed in zone 1 to a player who holds nothing.
    ASSERT_TRUE(Upgrade_System::offerable(*u, std::array<int32_t, Upgrade::COUNT>{}, 1)) << name;
    seen[static_cast<size_t>(Upgrade_System::list_of(*u))] += times.get<double>();
  }
  // Zone 1 has at least three perks in every list, so every slot keeps the list it rolled.
  Player_Config c;
  double total = c.chance_legendary_roll + c.chance_epic_roll + c.Chance_rare_roll;
  std::array<double, 3> weight = {c.chance_legendary_roll, c.chance_epic_roll, c.Chance_rare_roll};
  double chi2 = 0;
  for (size_t i = 0; i < 3; ++i) {
    // Dividing by the total means the three chances need not add up to 1. With 6000 expected and
    // 6060 seen, a list adds 60 * 60 / 6000 = 0.6 to the sum.
    double e = 60000 * weight[i] / total;
    chi2 += (seen[i] - e) * (seen[i] - e) / e;
  }
  EXPECT_LT(chi2, 13.82) << seen[0] << " " << seen[1] << " " << seen[2];  // p = 0.001 at 2 degrees
}

// The counts list perks by name, so a perk that was never offered has no key. Some of the names
// below are held and others are not, yet none may turn up in 3000 offers.
TEST(PerkFlags, OfferStatsHonourThePerksHeld) {
  ProgramResult r = run_vorlash("--offer-stats 3000 --zone 6 --perks DASH,BLOCK,BLOCK,BLOCK,BLOCK,BLOCK,RICOCHET");
  ASSERT_EQ(r.status, 0) << r.output;
  auto counts = nlohmann::json::parse(r.output)["counts"];
  for (const char* never : {"DASH", "LEVITATE", "STOMP", "BLOCK", "RICOCHET", "RIFLE_COMPONENT", "DUMMY"})
    EXPECT_FALSE(counts.contains(never)) << never;
  EXPECT_TRUE(counts.contains("DEATH_NOVA")) << "zone 6 opens it";
}

// The same seed and frame count run twice, with and without a perk policy, to show that the policy
// is what closes the starting offer.
TEST(PerkFlags, ARunStartsWithItsPerksAndTakesTheStartingPerkByPointer) {
  auto dir = fresh_dir("perk_run");
  ProgramResult r = run_vorlash(
      "--headless --zone 1 --seed 3 --frames 400 --perks LIFE_PLUS,LIFE_PLUS --perk-policy first "
      "--data-dir " +
      dir.string() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto report = read_json(dir / "r.json");
  auto perks = report["perks"];
  // At least 2, not exactly 2, so that another stack from the starting perk would still pass; the
  // size check further down asks for a second name beside it.
  EXPECT_EQ(perks["run_upgrades"]["LIFE_PLUS"].get<int>() >= 2, true) << perks.dump();
  EXPECT_EQ(perks["offers_shown"], 1);
  EXPECT_EQ(perks["perks_taken"], 1);
  EXPECT_EQ(perks["level_up_open"], false);
  // Choosing the perk must also set time going again.
  EXPECT_EQ(report["time_scale"], 1);
  EXPECT_GE(perks["run_upgrades"].size(), 2u) << "the starting perk joined them";

  // Without a chooser the starting roulette waits for the player, and play stands still.
  ProgramResult waiting = run_vorlash("--headless --zone 1 --seed 3 --frames 400 --data-dir " + dir.string() +
                                      " --report " + (dir / "w.json").string());
  ASSERT_EQ(waiting.status, 0) << waiting.output;
  auto w = read_json(dir / "w.json");
  EXPECT_EQ(w["perks"]["level_up_open"], true);
  // The clock is still stopped after 400 frames, so the offer does not time out within them.
  EXPECT_EQ(w["time_scale"], 0);
}

}  // namespace
