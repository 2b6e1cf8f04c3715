/*
 * Counts each interstitial request, then hands it to the installed player or completes it at once.
 */
#include "services/interstitial_ads.hpp"

#include "engine/core/log.hpp"

namespace vorlash {

void InterstitialAds::play_interstitial(const std::string& placement, std::function<void()> on_done) {
  ++played;
  // The player takes over on_done and becomes responsible for calling it.
  if (player) return player(placement, std::move(on_done));
  engine::Log::infof("Interstitial \"{}\" (local back end: nothing to show)", placement);
  if (on_done) on_done();
}

}  // namespace vorlash
