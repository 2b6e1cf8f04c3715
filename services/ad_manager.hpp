#pragma once
// The advertisement facade. It only records that the ad service was started: no ad network is
// wired in yet, so every request for an advertisement finds none available and is dropped
// without calling either callback; the asking screen stays as it was.
#include <functional>
#include <string_view>

namespace vorlash {

struct AdManager {
  static inline bool initialized = false;
  static inline int rewarded_requests = 0;  // PlayRewardedVideo calls (tests read this)
  static void initialise();
  static bool rewarded_available() { return false; }
  static void PlayRewardedVideo(std::string_view adOrigin, const std::function<void()>& rewardCallback,
                                const std::function<void()>& failCallback = {});
};

}  // namespace vorlash
