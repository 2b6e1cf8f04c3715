/*
 * Forwards rewarded-video requests to an installable back end and parks their callbacks until that
 * back end reports an outcome. The state is static and therefore shared by the whole program. A
 * request queues its callbacks and then shows the video; one of the two Throw methods later
 * empties both queues and runs the matching one.
 */
#include "services/ad_manager.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace vorlash {

void AdManager::initialise() {
  if (initialized) return;
  initialized = true;
  engine::Log::info("Ads: local back end initialised");
}

void AdManager::LoadInterstitial() { ++interstitial_loads; }

bool AdManager::rewarded_video_available() {
  // Both functions must be set before available is called, because calling an empty std::function
  // throws.
  return rewarded_back_end.available && rewarded_back_end.show && rewarded_back_end.available();
}

void AdManager::PlayRewardedVideo(const std::string& adOrigin, std::function<void()> rewardCallback,
                                  std::function<void()> failCallback) {
  // Counted before the availability check, so refused requests are included.
  ++rewarded_requests;
  if (!rewarded_video_available()) {
    engine::Log::infof("Ads: no rewarded video for '{}'", adOrigin);
    return;
  }
  if (rewardCallback) rewardCallbacks.push_back(std::move(rewardCallback));
  if (failCallback) rewardFailCallbacks.push_back(std::move(failCallback));
  currentAdCall = {adOrigin, "Rewarded Video"};
  // Showing comes last because a back end may answer from inside show, when the callbacks and
  // currentAdCall must already be in place.
  rewarded_back_end.show();
}

namespace {

// The lists are emptied before the callbacks run, so a callback may ask for the next video.
void throw_and_clear(std::vector<std::function<void()>>& run) {
  // run refers to one of the two static lists. Moving it out first keeps its callbacks through the
  // clearing below, while those of the other outcome are discarded: with one reward and one
  // failure callback waiting, a reward runs just the first.
  std::vector<std::function<void()>> callbacks = std::move(run);
  AdManager::rewardCallbacks.clear();
  AdManager::rewardFailCallbacks.clear();
  AdManager::currentAdCall = {};
  for (auto& callback : callbacks) callback();
}

}  // namespace

void AdManager::ThrowRewardCallbacks() { throw_and_clear(rewardCallbacks); }

void AdManager::ThrowRewardFailCallbacks() { throw_and_clear(rewardFailCallbacks); }

void AdManager::reset() {
  rewarded_back_end = {};
  rewardCallbacks.clear();
  rewardFailCallbacks.clear();
  currentAdCall = {};
  interstitial_loads = 0;
  rewarded_requests = 0;
}

}  // namespace vorlash
