// Offers drawn many times over fixed seeds: the rarity weights, the rules, and the edge cases.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "combat/perk_catalogue.hpp"
#include "engine/core/random.hpp"

using namespace vorlash;

namespace {

using Stacks = std::array<int32_t, Upgrade::COUNT>;

// χ² with 2 degrees of freedom above 13.8 has a chance of 0.001.
constexpr double kChi2Df2At0001 = 13.82;

}  // namespace

// Compares the lists drawn from with the configured weights by a chi-square test. Three lists
// whose counts must add up to the number of draws leave two degrees of freedom. The fixed seed
// makes the result the same on each run.
TEST(PerkOffers, SlotRaritiesFollowTheWeights) {
  engine::Random::seed(7);
  Player_Config c;
  Stacks stacks{};
  // Take every once-only perk so each list holds only what may repeat: no redraw bends the odds.
  for (const PerkRow& r : Upgrade_System::rows())
    if (r.offer == OfferRule::Once) stacks[r.id] = 1;
  const int kDraws = 30000;
  std::array<double, 3> seen{};
  for (int i = 0; i < kDraws; ++i) {
    // One perk per offer, so no slot's result is affected by what an earlier slot already took.
    PerkOffer o = Upgrade_System::draw_perk_options(1, stacks, 30, c);
    ASSERT_EQ(o.count, 1);
    seen[static_cast<size_t>(Upgrade_System::list_of(o.perks[0]))] += 1;
  }
  // Weights are shares of their sum and need not add up to 1: weights of 1, 3 and 6 would expect
  // 3000, 9000 and 18000 of the 30000 draws.
  double total = c.chance_legendary_roll + c.chance_epic_roll + c.Chance_rare_roll;
  std::array<double, 3> expected = {kDraws * c.chance_legendary_roll / total, kDraws * c.chance_epic_roll / total,
                                    kDraws * c.Chance_rare_roll / total};
  double chi2 = 0;
  // Each list adds its squared miss over its expectation: 3060 seen where 3000 were expected adds
  // 3600 / 3000 = 1.2. The order Legendary, Epic, Rare must match the OfferList values that index
  // seen.
  for (size_t i = 0; i < 3; ++i) chi2 += (seen[i] - expected[i]) * (seen[i] - expected[i]) / expected[i];
  EXPECT_LT(chi2, kChi2Df2At0001) << seen[0] << " " << seen[1] << " " << seen[2];
}

TEST(PerkOffers, NeverAnExcludedMaxedOrRepeatedPerk) {
  Player_Config c;
  struct Case {
    int32_t zone;
    std::vector<std::pair<Upgrade, int32_t>> held;
  };
  const Case cases[] = {
      {1, {}},
      {3, {{RICOCHET, 1}, {BLOCK, 5}}},
      {6, {{DASH, 1}, {DEATH_NOVA, 5}}},
      {12, {{SNEAKY, 1}, {EXTRA_CHANCE, 5}, {FIRE_CIRCLE, 1}}},
      {25, {{LEVITATE, 1}}},
  };
  for (const Case& k : cases) {
    Stacks stacks{};
    for (auto [u, n] : k.held) stacks[u] = n;
    // A seed made from the zone gives each case its own repeatable sequence, whichever cases run
    // before it.
    engine::Random::seed(static_cast<uint64_t>(k.zone) * 31 + 1);
    std::set<int32_t> ever;
    for (int i = 0; i < 5000; ++i) {
      PerkOffer o = Upgrade_System::draw_perk_options(3, stacks, k.zone, c);
      ASSERT_EQ(o.count, 3);
      // A set drops duplicates, so a size of 3 proves that the three perks differ.
      std::set<int32_t> distinct(o.perks.begin(), o.perks.end());
      ASSERT_EQ(distinct.size(), 3u) << "zone " << k.zone;
      for (Upgrade u : o.view()) {
        ASSERT_TRUE(Upgrade_System::offerable(u, stacks, k.zone)) << upgrade_name(u) << " in zone " << k.zone;
        ever.insert(u);
      }
    }
    EXPECT_FALSE(ever.count(RIFLE_COMPONENT));
    // Every candidate shows up sooner or later.
    int candidates = 0;
    // offerable adds 0 or 1 per perk. Everything in ever has already passed offerable, so equal
    // sizes mean the two sets are the same.
    for (int32_t u = 0; u < Upgrade::COUNT; ++u) candidates += Upgrade_System::offerable(u, stacks, k.zone);
    EXPECT_EQ(static_cast<int>(ever.size()), candidates) << "zone " << k.zone;
  }
}

TEST(PerkOffers, AnExhaustedListGivesWayToTheNearestOne) {
  Player_Config c;
  c.chance_legendary_roll = 1;  // every slot rolls Legendary
  c.chance_epic_roll = 0;
  c.Chance_rare_roll = 0;
  Stacks stacks{};
  for (const PerkRow& r : Upgrade_System::rows())
    if (r.offer == OfferRule::Once) stacks[r.id] = 1;
  engine::Random::seed(3);
  // Zone 1: HEAL is the only Legendary left, so the other two slots come from the other lists.
  for (int i = 0; i < 200; ++i) {
    PerkOffer o = Upgrade_System::draw_perk_options(3, stacks, 1, c);
    ASSERT_EQ(o.count, 3);
    EXPECT_EQ(o.perks[0], HEAL);
    // Only the second slot is pinned to Epic, the list next to Legendary; the third is left open.
    EXPECT_EQ(Upgrade_System::list_of(o.perks[1]), OfferList::Epic) << "the nearest list first";
  }
}

// The number offered is the smallest of the number asked for, the candidates left and three. A
// negative request counts as 0.
TEST(PerkOffers, AShortCandidateListOffersFewerAndAnEmptyOneNothing) {
  Player_Config c;
  engine::Random::seed(9);
  const std::array<Upgrade, 2> two = {HEAL, RICOCHET};
  for (int i = 0; i < 100; ++i) {
    PerkOffer o = Upgrade_System::draw_from_candidates(3, two, c);
    ASSERT_EQ(o.count, 2);
    EXPECT_NE(o.perks[0], o.perks[1]);
  }
  EXPECT_EQ(Upgrade_System::draw_from_candidates(3, {}, c).count, 0);
  Stacks stacks{};
  EXPECT_EQ(Upgrade_System::draw_perk_options(0, stacks, 1, c).count, 0);
  EXPECT_EQ(Upgrade_System::draw_perk_options(-4, stacks, 1, c).count, 0);
  EXPECT_EQ(Upgrade_System::draw_perk_options(9, stacks, 1, c).count, 3) << "an offer holds three at most";
}

// The first slot is fixed, and the second should fall evenly on three perks, about 3000 times each
// in 9000 draws.
TEST(PerkOffers, TheAngelOffersHealAndOneOfThree) {
  engine::Random::seed(11);
  std::array<int, Upgrade::COUNT> seen{};
  const int kDraws = 9000;
  for (int i = 0; i < kDraws; ++i) {
    PerkOffer o = Upgrade_System::draw_angel_options(2);
    ASSERT_EQ(o.count, 2);
    EXPECT_EQ(o.perks[0], ANGEL_HEAL);
    ++seen[o.perks[1]];
  }
  double chi2 = 0;
  for (Upgrade u : {LIFE_PLUS, MORE_CRIT_CHANCE, ATTACK_PLUS}) {
    double e = kDraws / 3.0;
    chi2 += (seen[u] - e) * (seen[u] - e) / e;
  }
  EXPECT_LT(chi2, kChi2Df2At0001);
  // The sum catches a fourth perk turning up, which the statistic over these three does not look
  // for.
  EXPECT_EQ(seen[LIFE_PLUS] + seen[MORE_CRIT_CHANCE] + seen[ATTACK_PLUS], kDraws);
  PerkOffer three = Upgrade_System::draw_angel_options(3);
  EXPECT_EQ(three.count, 3);
  EXPECT_NE(three.perks[1], three.perks[2]);
}

// These weights add up to -6, so no share of the total can pick a list. The draw must still end,
// and with a full offer.
TEST(PerkOffers, NegativeOrZeroWeightsNeverLoop) {
  Player_Config c;
  c.chance_legendary_roll = -5;
  c.chance_epic_roll = -1;
  c.Chance_rare_roll = 0;
  Stacks stacks{};
  engine::Random::seed(5);
  PerkOffer o = Upgrade_System::draw_perk_options(3, stacks, 1, c);
  EXPECT_EQ(o.count, 3);
}
