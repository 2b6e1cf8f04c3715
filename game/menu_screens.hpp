#pragma once
// What the run asks of the menu's screens: the shop (not enough crystals for a reroll, a revive
// or a power), the notice shown after a run-end advertisement, and the open shop's buttons after
// crystals were bought.
#include <string_view>

namespace vorlash {

class MenuScreens {
 public:
  static constexpr std::string_view kBindingName = "MenuScreens";
  virtual ~MenuScreens() = default;

  // Opens the shop over what is on screen; false when there is no shop to open (the caller
  // goes on as it was).
  virtual bool open_shop() = 0;
  // The notice after a run-end advertisement; asked while the menu scene is still loading, so the
  // menu shows it once it is up.
  virtual void show_ad_notice() = 0;
  // Crystals came from the store: an open shop brings its gold-pack buttons up to date.
  virtual void refresh_shop() = 0;
};

}  // namespace vorlash
