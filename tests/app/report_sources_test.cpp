// What the report tells a tester about which features act: the damage each of the hero's means
// dealt, and the offers each source opened, from a headless run of the real program.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/run_program.hpp"

namespace {

TEST(ReportSources, DamageBySourceAndOffersBySourceShowWhatActed) {
  auto dir = fresh_dir("report_sources");
  const auto report = dir / "r.json";
  ProgramResult r = run_vorlash(
      "--headless --room 1_3 --seed 1 --perk-policy first --frames 1500 --perks DEATH_NOVA:5,BOLT_ESSENCE,BURN_ESSENCE "
      "--data-dir " +
      dir.string() + " --report " + report.string());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json j = read_json(report);
  ASSERT_TRUE(j.is_object());
  const nlohmann::json& damage = j["combat"]["damage_by_source"];
  ASSERT_TRUE(damage.is_object()) << j["combat"].dump();
  double total = 0;
  for (const char* key :
       {"bullets", "death_nova", "circles", "blasts", "missiles", "grenades", "flame", "essences", "conditions"}) {
    ASSERT_TRUE(damage.contains(key)) << key;
    total += damage[key].get<double>();
  }
  // The perks taken act: the nova of the dead, the bolt essence's chain, the burn's ticks.
  for (const char* key : {"bullets", "death_nova", "essences", "conditions"})
    EXPECT_GT(damage[key].get<double>(), 0) << key;
  // None of the others was held.
  for (const char* key : {"circles", "blasts", "missiles", "grenades", "flame"}) EXPECT_EQ(damage[key], 0) << key;
  EXPECT_NEAR(damage["bullets"].get<double>() + damage["death_nova"].get<double>(),
              j["combat"]["damage_dealt"].get<double>(), 1e-3)
      << "the weapon's bullets are what it counts as dealt";
  EXPECT_GT(total, damage["bullets"].get<double>());

  const nlohmann::json& offers = j["perks"]["offers_by_source"];
  ASSERT_TRUE(offers.is_object()) << j["perks"].dump();
  EXPECT_EQ(offers["start"], 1) << "the zone's first room";
  for (const char* key : {"level_up", "angel", "merchant"}) ASSERT_TRUE(offers.contains(key)) << key;
  EXPECT_EQ(offers["angel"], 0);
  EXPECT_EQ(offers["merchant"], 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
