#pragma once
// The advertisement facade over the bound ad network. It keeps the callbacks of the ad being
// shown, turns the network's events into those callbacks, and turns every impression into an
// AdImpressionData record for its listeners (analytics and attribution).
//
// Rewarded callbacks wait until the next reward or failure, so two requests in a row are both
// rewarded by the next video. A video the player closed before its end leaves its callbacks
// behind; the next request throws them away, so a later reward cannot pay an earlier screen.
#include <functional>
#include <string>
#include <vector>

namespace vorlash {

struct AdCall {
  std::string adOrigin;
  std::string adType;  // "Interstitial", "Rewarded Video", or empty while nothing is shown
};

struct AdImpressionData {
  std::string adImpressionID;
  std::string adType;
  std::string adLocation;
  std::string adNetwork;
  double adRevenue = 0;
  std::string adPlacement;
};

struct AdManager {
  using Callback = std::function<void()>;
  using ImpressionListener = std::function<void(AdImpressionData)>;

  static inline bool initialized = false;
  static inline std::vector<Callback> rewardCallbacks;
  static inline std::vector<Callback> rewardFailCallbacks;
  static inline std::vector<Callback> interstitialCallbacks;
  static inline std::vector<ImpressionListener> adImpressionCallback;
  static inline AdCall currentAdCall;

  // Subscribes to the network's events.
  static void Initialize();
  static void LoadInterstitial();
  // Shows an interstitial now, or as soon as one is ready; the callback runs once it is on screen
  // or has failed to show.
  static void PlayInterstitial(const std::string& adOrigin, Callback callback);
  // Drops a waiting interstitial and its callbacks: the caller stopped waiting for it.
  static void CancelInterstitial();
  static bool rewarded_video_available();
  // Does nothing at all (neither callback runs) when no video is available; `failCallback` may be
  // empty.
  static void PlayRewardedVideo(const std::string& adOrigin, Callback rewardCallback, Callback failCallback = {});
  static void RegisterAdImpressionListener(ImpressionListener listener);
  // Whether an ad was asked for and has not answered yet.
  static bool ad_in_progress() { return !currentAdCall.adType.empty(); }

  // The network's events.
  static void ThrowInterstitialCallbacks();
  static void UnregisterInterstitialCallbacks();
  static void ThrowRewardCallbacks();
  static void ThrowRewardFailCallbacks();
  static void UnregisterRewardCallbacks();
  static void ResetCurrentAdCall();
  static void ThrowAdImpressions(const AdImpressionData& impression);

  // Forgets the callbacks, listeners and subscriptions (tests, and a fresh start in one process).
  static void reset();
};

}  // namespace vorlash
