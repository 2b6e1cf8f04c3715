#include "services/ad_manager.hpp"

#include "engine/core/log.hpp"

namespace vorlash {

void AdManager::initialise() {
  if (initialized) return;
  initialized = true;
  engine::Log::info("Ads: local back end initialised");
}

}  // namespace vorlash

namespace vorlash {

void AdManager::PlayRewardedVideo(std::string_view adOrigin, const std::function<void()>& rewardCallback,
                                  const std::function<void()>& failCallback) {
  ++rewarded_requests;
  if (!rewarded_available()) {
    engine::Log::infof("Ads: no rewarded video available for {}", adOrigin);
    return;
  }
  if (rewardCallback) rewardCallback();
  (void)failCallback;
}

}  // namespace vorlash
