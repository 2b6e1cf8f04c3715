#pragma once
// The run-end interstitial as the run lifecycle sees it: play one for a placement and call back
// when it is over. Until the ad facade exists the local back end shows nothing and calls back at
// once; the ad facade installs its own player in `player` when it starts.
#include <functional>
#include <string>

namespace vorlash {

struct InterstitialAds {
  using Player = std::function<void(const std::string& placement, std::function<void()> on_done)>;
  static inline Player player;
  static inline int played = 0;  // interstitials asked for (tests)

  static void play_interstitial(const std::string& placement, std::function<void()> on_done);
};

}  // namespace vorlash
