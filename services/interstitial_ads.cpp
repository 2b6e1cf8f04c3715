/*
 * Logs the placement and runs on_done, if set, inside the call itself, so callers must expect
 * re-entry.
 */
#include "services/interstitial_ads.hpp"

#include "engine/core/log.hpp"

namespace vorlash {

void LocalInterstitialAds::play_interstitial(const std::string& placement, std::function<void()> on_done) {
  engine::Log::infof("Interstitial \"{}\" (local back end: nothing to show)", placement);
  if (on_done) on_done();
}

}  // namespace vorlash
