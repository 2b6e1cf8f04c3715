#pragma once
// Starts the ad network with the game's key and ad units, passes pause and resume on, and steps
// the network every frame so its events arrive on the main thread.
#include "engine/scene/object.hpp"
#include "services/ads/ad_network.hpp"

namespace vorlash {

class AdSdkBootstrap : public engine::Component {
 public:
  // The key and units come from the settings; start-up fills this before the component starts.
  static inline AdNetworkSetup setup;

  void start() override;
  void update() override;
  void on_application_pause(bool paused) override;
};

}  // namespace vorlash
