#pragma once
// What the game needs of an ad-mediation service: ready interstitials, rewarded videos and their
// events, and impressions. The events arrive on the main thread, from step(), which the bootstrap
// component calls every frame, or from inside a call.
#include <string>
#include <string_view>

namespace vorlash {

struct AdImpressionInfo {
  std::string network;
  double revenue = 0;
  std::string placement;
};

class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void interstitial_ready() = 0;
  virtual void interstitial_shown() = 0;
  virtual void interstitial_failed() = 0;
  virtual void rewarded_granted() = 0;
  virtual void rewarded_failed() = 0;
  // The player closed the video before its end: no reward, and no failure either.
  virtual void rewarded_closed_without_reward() = 0;
  virtual void impression(const AdImpressionInfo& info) = 0;
};

struct AdNetworkSetup {
  std::string app_key;
  std::string rewarded_unit;
  std::string interstitial_unit;
};

class AdNetwork {
 public:
  static constexpr std::string_view kBindingName = "AdNetwork";
  virtual ~AdNetwork() = default;

  virtual void initialise(const AdNetworkSetup& setup) = 0;
  // Where the events go; null stops them.
  virtual void set_listener(AdNetworkListener* listener) = 0;
  virtual bool interstitial_ready() const = 0;
  virtual void load_interstitial() = 0;
  virtual void show_interstitial(const std::string& placement) = 0;
  virtual bool rewarded_available() const = 0;
  virtual void show_rewarded(const std::string& placement) = 0;
  virtual void set_paused(bool paused) = 0;
  // Once per frame with the unscaled seconds since the last one: loads and screens advance.
  virtual void step(double unscaled_dt) = 0;
};

}  // namespace vorlash
