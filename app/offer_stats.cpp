/*
 * Draws perk offers in bulk and prints how often each perk came up, and separately gathers the
 * perk part of a run's report. The first works from the options alone: stacks, zone and seed feed
 * a loop whose tallies become one JSON line. The second reads the live hero, the offer screens and
 * the per-source counters.
 */
#include "app/offer_stats.hpp"

#include <array>
#include <cstdio>
#include <iostream>

#include "bot/perk_picker.hpp"
#include "combat/perk_catalogue.hpp"
#include "engine/core/random.hpp"
#include "game/gi.hpp"
#include "player/player.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"

namespace vorlash::app {

// Needs options.offer_stats to be set, since it is dereferenced unchecked.
int print_offer_stats(const Options& options) {
  std::array<int32_t, Upgrade::COUNT> stacks{};
  // Adding rather than assigning merges repeated names: GATLING:2,GATLING gives 3 stacks.
  for (auto [perk, count] : options.perks) stacks[static_cast<size_t>(perk)] += count;
  int32_t zone = options.zone.value_or(1);
  engine::Random::seed(options.seed_given ? options.seed : 1);
  std::array<uint64_t, Upgrade::COUNT> counts{};
  for (uint64_t i = 0; i < *options.offer_stats; ++i) {
    PerkOffer offer = Upgrade_System::draw_perk_options(3, stacks, zone, GI::config);
    for (Upgrade u : offer.view()) ++counts[static_cast<size_t>(u)];
  }
  nlohmann::ordered_json out;
  out["offers"] = *options.offer_stats;
  // An explicit object prints as {} when nothing is added; a default-made value would print as
  // null.
  nlohmann::ordered_json c = nlohmann::ordered_json::object();
  for (int32_t u = 0; u < Upgrade::COUNT; ++u)
    if (counts[static_cast<size_t>(u)] > 0) c[std::string(upgrade_name(u))] = counts[static_cast<size_t>(u)];
  out["counts"] = std::move(c);
  std::cout << out.dump() << '\n';
  return 0;
}

nlohmann::ordered_json perks_report() {
  nlohmann::ordered_json j;
  nlohmann::ordered_json taken = nlohmann::ordered_json::object();
  Player* hero = Player::current();
  // Without a hero the report keeps its shape: empty run_upgrades and run_level 0.
  if (hero)
    for (int32_t u = 0; u < Upgrade::COUNT; ++u)
      if (int32_t n = hero->run_upgrades[static_cast<size_t>(u)]; n > 0) taken[std::string(upgrade_name(u))] = n;
  j["run_upgrades"] = std::move(taken);
  j["run_level"] = hero ? hero->run_level : 0;
  LevelUpScreen* menu = run_ui().level_up_menu.get();
  LevelUpScreen* merchant = run_ui().merchant_menu.get();
  // Either screen may be absent and then counts as 0.
  j["offers_shown"] = (menu ? menu->offers_shown : 0) + (merchant ? merchant->offers_shown : 0);
  j["perks_taken"] = (menu ? menu->perks_taken : 0) + (merchant ? merchant->perks_taken : 0);
  j["level_up_open"] = menu && menu->is_open();
  const OfferScreensOnRig& offers = run_screen_bindings().offers;
  j["offers_by_source"] = {{"start", offers.offers(OfferSource::Start)},
                           {"level_up", offers.offers(OfferSource::LevelUp)},
                           {"angel", offers.offers(OfferSource::Angel)},
                           {"merchant", offers.offers(OfferSource::Merchant)}};
  return j;
}

}  // namespace vorlash::app
