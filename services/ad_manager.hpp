#pragma once
// The advertisement facade. No ad network is wired in yet: the local back end has no rewarded
// video unless something installs `rewarded_back_end` (a house network, or a test). The callbacks
// of the video being shown wait here until the back end reports a reward or a failure.
#include <functional>
#include <string>
#include <vector>

namespace vorlash {

struct AdCall {
  std::string adOrigin;
  std::string adType;  // "Rewarded Video", "Interstitial", or empty while nothing is shown
};

struct AdManager {
  // What a rewarded-video network offers the facade: whether a video is ready, and showing one.
  // The network answers later through ThrowRewardCallbacks or ThrowRewardFailCallbacks.
  struct RewardedBackEnd {
    std::function<bool()> available;
    std::function<void()> show;
  };

  static inline bool initialized = false;
  static inline RewardedBackEnd rewarded_back_end;
  static inline std::vector<std::function<void()>> rewardCallbacks;
  static inline std::vector<std::function<void()>> rewardFailCallbacks;
  static inline AdCall currentAdCall;
  static inline int interstitial_loads = 0;  // LoadInterstitial calls (tests)
  static inline int rewarded_requests = 0;   // PlayRewardedVideo calls (tests)

  static void initialise();
  static void LoadInterstitial();
  static bool rewarded_video_available();
  // Does nothing at all (neither callback runs) when no video is available; `failCallback` may be
  // empty.
  static void PlayRewardedVideo(const std::string& adOrigin, std::function<void()> rewardCallback,
                                std::function<void()> failCallback = {});
  static void ThrowRewardCallbacks();
  static void ThrowRewardFailCallbacks();
  // Forgets the back end, the waiting callbacks and the counts (tests).
  static void reset();
};

}  // namespace vorlash
