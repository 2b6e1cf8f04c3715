#pragma once
// The run-end interstitial as the run lifecycle sees it: play one for a placement and call back
// when it is over. The ad network behind the facade implements it; the local back end has no
// advertisement to show and calls back at once.
#include <functional>
#include <string>
#include <string_view>

namespace vorlash {

class InterstitialAds {
 public:
  static constexpr std::string_view kBindingName = "InterstitialAds";
  virtual ~InterstitialAds() = default;

  virtual void play_interstitial(const std::string& placement, std::function<void()> on_done) = 0;
};

class LocalInterstitialAds final : public InterstitialAds {
 public:
  void play_interstitial(const std::string& placement, std::function<void()> on_done) override;
};

}  // namespace vorlash
