// The autoplay player's choices and its balance lines: which perk, whether to revive, when to use a
// power, how a policy is read from its flag, and what a run line and a zone line hold.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "bot/auto_player.hpp"
#include "bot/bot_policies.hpp"
#include "game/upgrade.hpp"

namespace vorlash {
namespace {

// The map is taken by value and moved in, so a case can write its scores inline.
PerkChoice scored(std::map<int32_t, double> scores) {
  PerkChoice c;
  c.rule = PerkRule::Score;
  c.scores = std::move(scores);
  return c;
}

// Expected values are positions in the offer, not perk ids: with three perks, GATLING is 0,
// LIFE_PLUS 1 and MULTISHOT 2. A draw of 5 over three perks gives 5 % 3 = 2, and 3 over two gives
// 1. An empty offer has to be handled before that modulo, which would otherwise divide by zero.
TEST(BotPolicies, PerkChoiceByRule) {
  const std::vector<int32_t> three = {GATLING, LIFE_PLUS, MULTISHOT};
  PerkChoice random;
  random.rule = PerkRule::Random;
  struct Case {
    const char* what;
    PerkChoice choice;
    std::vector<int32_t> offered;
    // Only the random rule may use this. The first case passes 7, which would pick 7 % 3 = 1, so
    // its answer of 0 shows the draw is ignored.
    uint64_t draw;
    size_t expected;
  } cases[] = {
      {"first takes the first", {}, three, 7, 0},
      {"an empty offer gives 0", random, {}, 5, 0},
      {"random takes the draw modulo the offer", random, three, 5, 2},
      {"random over two", random, {GATLING, LIFE_PLUS}, 3, 1},
      {"score takes the highest", scored({{GATLING, 1}, {LIFE_PLUS, 3}, {MULTISHOT, 2}}), three, 0, 1},
      {"an unscored perk counts 0", scored({{MULTISHOT, 0.5}}), three, 0, 2},
      {"a negative score loses to an unscored perk", scored({{GATLING, -1}}), three, 0, 1},
      {"equals go to the first", scored({{LIFE_PLUS, 4}, {MULTISHOT, 4}}), three, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_perk(c.choice, c.offered, c.draw), c.expected) << c.what;
}

// The limits are tested on both sides. Crystals equal to the price are enough, while 49 of 50 is
// refused even with an ad on offer. Always still needs a means to revive, either an ad or enough
// crystals.
TEST(BotPolicies, ReviveAndPowerWishes) {
  struct Revive {
    RevivePolicy policy;
    int crystals, price;
    bool ad, expected;
  } revives[] = {
      {RevivePolicy::Never, 999, 50, true, false},   {RevivePolicy::Crystals, 50, 50, false, true},
      {RevivePolicy::Crystals, 49, 50, true, false}, {RevivePolicy::Always, 0, 50, true, true},
      {RevivePolicy::Always, 0, 50, false, false},   {RevivePolicy::Always, 100, 50, false, true},
  };
  for (const Revive& r : revives)
    EXPECT_EQ(wants_revive(r.policy, r.crystals, r.price, r.ad), r.expected)
        << policy_name(r.policy) << " " << r.crystals << "/" << r.price << " ad " << r.ad;
  // Health must be strictly below one half for WhenHurt, so 0.5 is refused even with a boss
  // present. OnBoss looks only at the boss and ignores health.
  struct PowerCase {
    PowerPolicy policy;
    float health;
    bool boss, expected;
  } powers[] = {
      {PowerPolicy::Never, 0.1f, true, false},    {PowerPolicy::WhenHurt, 0.49f, false, true},
      {PowerPolicy::WhenHurt, 0.5f, true, false}, {PowerPolicy::OnBoss, 1.f, true, true},
      {PowerPolicy::OnBoss, 0.1f, false, false},
  };
  for (const PowerCase& p : powers)
    EXPECT_EQ(wants_power(p.policy, p.health, p.boss), p.expected)
        << policy_name(p.policy) << " " << p.health << " boss " << p.boss;
}

TEST(BotPolicies, PoliciesReadFromTheirFlagText) {
  std::string error;
  auto table = parse_perk_policy("score:shooter", error);
  // Stops the test here on failure, because the next lines dereference the result.
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->rule, PerkRule::Score);
  EXPECT_GT(table->scores.at(MULTISHOT), table->scores.at(HEAL)) << "the shooter table leans on the weapon";
  // The name after the colon must be plain: path separators are refused, and so is a name with no
  // table behind it.
  for (const char* bad : {"", "FIRST", "score", "score:", "score:../shooter", "score:a/b", "score:missing"}) {
    // Cleared on each pass, so a message left by the previous bad text can't satisfy the check
    // below.
    error.clear();
    EXPECT_FALSE(parse_perk_policy(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // Matching is exact: a capital letter, or an underscore in place of a hyphen, gives no policy.
  EXPECT_EQ(parse_revive_policy("crystals"), RevivePolicy::Crystals);
  EXPECT_FALSE(parse_revive_policy("Never"));
  EXPECT_EQ(parse_power_policy("when-hurt"), PowerPolicy::WhenHurt);
  EXPECT_FALSE(parse_power_policy("when_hurt"));
  EXPECT_EQ(parse_bot_skill("novice"), BotSkill::Novice);
  EXPECT_EQ(parse_bot_skill("skilled"), BotSkill::Skilled);
  for (const char* bad : {"", "Novice", "expert"}) EXPECT_FALSE(parse_bot_skill(bad)) << bad;
}

TEST(BotPolicies, TalentsBoughtInOneVisit) {
  EXPECT_EQ(parse_talent_policy("save-for-3"), (TalentPolicy{.rule = TalentPolicy::Rule::SaveFor, .count = 3}));
  EXPECT_EQ(policy_name(*parse_talent_policy("save-for-12")), "save-for-12");
  for (const char* bad : {"save-for-", "save-for-0", "save-for-49", "save-for-3x", "save-for--1", "save"})
    EXPECT_FALSE(parse_talent_policy(bad)) << bad;
  // The price table's start: 250, 350, 500, then 1000 and up.
  auto price = [](int k) -> int64_t { return k < 3 ? std::array<int64_t, 3>{250, 350, 500}[k] : 1000 + 500 * (k - 3); };
  const TalentPolicy always{.rule = TalentPolicy::Rule::Always};
  auto save_for = [](int n) { return TalentPolicy{.rule = TalentPolicy::Rule::SaveFor, .count = n}; };
  // Always buys while the next price still fits: 1099 pays 250 + 350 and falls one short of the
  // third, and 2100 pays for exactly four. SaveFor is all or nothing: three cost 1100, so 1099
  // buys none, and 5000 still buys only three.
  struct Case {
    TalentPolicy policy;
    int64_t gold;
    int bought;
  } cases[] = {
      {TalentPolicy{}, 100000, 0}, {always, 249, 0},       {always, 250, 1},
      {always, 1099, 2},           {always, 2100, 4},      {save_for(3), 1099, 0},
      {save_for(3), 1100, 3},      {save_for(3), 5000, 3}, {save_for(1), 250, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(talents_to_buy(c.policy, c.gold, price), c.bought) << policy_name(c.policy) << " with " << c.gold;
}

BotRun run(int zone, const char* result, double time, double damage, std::vector<std::string> perks) {
  BotRun r;
  r.zone = zone;
  r.result = result;
  r.game_time = time;
  r.damage_taken = damage;
  r.perks = std::move(perks);
  return r;
}

TEST(BotBalance, RunLinesAndOneSummaryPerZone) {
  BotRun one = run(2, "won", 100, 300, {"GATLING", "HEAL", "GATLING"});
  one.seed = 7;
  one.rooms_cleared = 10;
  one.deaths = 1;
  one.revives = 1;
  one.gold = 120;
  one.xp = 80;
  one.talents = {2, 0, 1, 0, 0, 0, 0, 0};
  // Compared as text, so the key order and the number format are part of the contract. Perks stay
  // in the order given, repeats included.
  EXPECT_EQ(balance_line(one).dump(),
            R"({"zone":2,"seed":7,"result":"won","rooms_cleared":10,"game_time":100.0,"damage_taken":300.0,)"
            R"("deaths":1,"revives":1,"perks":["GATLING","HEAL","GATLING"],"talents":[2,0,1,0,0,0,0,0],)"
            R"("gold":120,"xp":80})");

  // Zone 2 comes first here, so the order of the summary lines shows that they are sorted by zone.
  std::vector<BotRun> runs = {one, run(1, "lost", 40, 500, {}), run(2, "lost", 60, 200, {"HEAL", "TANKER"}),
                              run(2, "abandoned", 300, 0, {"TANKER"})};
  auto lines = balance_summary(runs);
  ASSERT_EQ(lines.size(), 2u) << "zones in order";
  EXPECT_EQ(lines[0].dump(),
            R"({"zone":1,"runs":1,"clear_rate":0.0,"median_game_time":40.0,"median_damage_taken":500.0,)"
            R"("most_picked":null,"least_picked":null})");
  // Refers into lines, so it must not be used once lines is assigned again below.
  const auto& z2 = lines[1];
  EXPECT_EQ(z2["runs"], 3);
  EXPECT_DOUBLE_EQ(z2["clear_rate"].get<double>(), 1.0 / 3.0) << "abandoned counts as not cleared";
  // Sorted times are 60, 100 and 300, so the middle one is 100. The abandoned run counts here too.
  EXPECT_EQ(z2["median_game_time"], 100.0);
  EXPECT_EQ(z2["median_damage_taken"], 200.0);
  // GATLING 2, HEAL 2, TANKER 2: equals go to the name first in order.
  EXPECT_EQ(z2["most_picked"], "GATLING");
  EXPECT_EQ(z2["least_picked"], "GATLING");
  // TANKER now has 3 picks, while GATLING and HEAL tie at 2. The times become 10, 60, 100 and 300,
  // giving (60 + 100) / 2 = 80.
  runs.push_back(run(2, "won", 10, 100, {"TANKER"}));
  lines = balance_summary(runs);
  EXPECT_EQ(lines[1]["most_picked"], "TANKER");
  EXPECT_EQ(lines[1]["least_picked"], "GATLING");
  EXPECT_EQ(lines[1]["median_game_time"], 80.0) << "the mean of the middle two of four";

  // Sums of floats are printed as a person would write them.
  BotRun hurt = run(3, "lost", 61.2, 0, {});
  // The nearest float to 584.1 is about 584.09998, which would show in the line if it were printed
  // unrounded.
  hurt.damage_taken = 584.1f;
  EXPECT_NE(balance_line(hurt).dump().find(R"("damage_taken":584.1,)"), std::string::npos) << balance_line(hurt);
  // The median is (61.2 + 61.25) / 2 = 61.225, so any rounding has to keep at least three
  // decimals.
  lines = balance_summary({hurt, run(3, "lost", 61.25, 0, {})});
  EXPECT_NE(lines[0].dump().find(R"("median_game_time":61.225,)"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace vorlash
