#pragma once
// The full-screen advertisement of the house network, drawn by the game above everything else.
// The services own what the screen is asked to do; the game's interface implements it.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlash {

enum class AdFormat : uint8_t { Interstitial, Rewarded };

struct AdShowing {
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  uint32_t creative = 0;     // which of the house creatives, chosen by the network
  float closable_after = 5;  // seconds before the close button works (interstitial)
  float video_seconds = 15;  // the rewarded video's countdown
};

class AdScreenListener {
 public:
  virtual ~AdScreenListener() = default;
  // The screen is gone; `watched_to_end` when a rewarded video ran its whole countdown.
  virtual void ad_closed(bool watched_to_end) = 0;
};

class AdScreen {
 public:
  static constexpr std::string_view kBindingName = "AdScreen";
  virtual ~AdScreen() = default;

  // Shows the ad at once; false when it cannot (another is on screen).
  virtual bool open(const AdShowing& showing, AdScreenListener& listener) = 0;
  virtual bool is_open() const = 0;
};

}  // namespace vorlash
