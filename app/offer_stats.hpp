#pragma once
// --offer-stats: many level-up offers drawn for one run state, counted per perk.
#include <nlohmann/json.hpp>

#include "app/options.hpp"

namespace vorlash::app {

// Prints {"offers": N, "counts": {"PERK": times offered, …}} on stdout; 0.
int print_offer_stats(const Options& options);
// The perks part of the run report: run_upgrades by name, run_level, offers_shown, perks_taken.
nlohmann::ordered_json perks_report();

}  // namespace vorlash::app
