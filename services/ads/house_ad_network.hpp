#pragma once
// The desktop's ad network: house ads for the game's own worlds, bosses and perks, shown by the
// game's ad screen. How it fills is a setting (VORLASH_ADS, or --ads for testers):
//   fill  every request fills after the loading time
//   none  nothing ever fills: no interstitial becomes ready, no video is available
//   fail  requests fill, but every show fails
//   slow  like fill, with a loading time longer than anyone waits at the end of a run
// Loading times count unscaled game time, so a stopped game still loads its next ad.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/ads/ad_network.hpp"
#include "services/ads/ad_screen.hpp"

namespace vorlash {

enum class AdFill : uint8_t { Fill, None, Fail, Slow };

struct HouseAdSettings {
  AdFill fill = AdFill::Fill;
  double load_seconds = 0.5;       // fill and fail
  double slow_load_seconds = 6.0;  // slow
  float interstitial_closable_after = 5;
  float rewarded_seconds = 15;
  uint32_t first_creative = 0;
};

inline constexpr const char* kAdsEnv = "VORLASH_ADS";
inline constexpr const char* kAdLoadSecondsEnv = "VORLASH_AD_LOAD_SECONDS";
inline constexpr std::string_view kHouseNetworkName = "house";

std::optional<AdFill> parse_ad_fill(std::string_view text);
std::string_view to_string(AdFill fill);
// VORLASH_ADS and VORLASH_AD_LOAD_SECONDS over the defaults; `flag` (from --ads) wins. Empty
// `error` when every value could be read; else why not (and the defaults stay).
HouseAdSettings house_ad_settings_from(const std::optional<std::string>& flag, std::string& error);

class HouseAdNetwork : public AdNetwork, private AdScreenListener {
 public:
  explicit HouseAdNetwork(HouseAdSettings settings) : settings_(settings), creative_(settings.first_creative) {}

  void initialise(const AdNetworkSetup& setup) override;
  void set_listener(AdNetworkListener* listener) override { listener_ = listener; }
  bool interstitial_ready() const override { return interstitial_.state == Slot::Ready; }
  void load_interstitial() override;
  void show_interstitial(const std::string& placement) override;
  bool rewarded_available() const override { return rewarded_.state == Slot::Ready; }
  void show_rewarded(const std::string& placement) override;
  void set_paused(bool paused) override { paused_ = paused; }
  void step(double unscaled_dt) override;

  const HouseAdSettings& settings() const { return settings_; }
  bool initialised() const { return initialised_; }
  const AdNetworkSetup& setup() const { return setup_; }
  int shows() const { return shows_; }

 private:
  struct Slot {
    enum State : uint8_t { Idle, Loading, Ready } state = Idle;
    double left = 0;  // seconds until the load is answered
  };
  void start_loading(Slot& slot);
  // True when the slot became ready in this step.
  bool advance(Slot& slot, double dt);
  bool show(AdFormat format, const std::string& placement);
  void ad_closed(bool watched_to_end) override;

  HouseAdSettings settings_;
  AdNetworkSetup setup_;
  AdNetworkListener* listener_ = nullptr;
  Slot interstitial_, rewarded_;
  bool initialised_ = false;
  bool paused_ = false;
  bool showing_rewarded_ = false;
  uint32_t creative_;
  int shows_ = 0;
};

}  // namespace vorlash
