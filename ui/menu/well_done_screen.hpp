#pragma once
// The results panel the menu shows after a run: where it was played, the rooms cleared, how it
// compares, and the gold and experience it brought (the tutorial's own panel shows the starting
// crystals and gold as its loot). Closing it sends ten experience stars to the main screen's bar
// when the run earned any.
#include "engine/core/math.hpp"
#include "engine/ui/button.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

class WellDoneScreen : public MenuScreen {
 public:
  static constexpr int kStars = 10;
  // Where the stars start, from the bar they fly to (canvas units, y down).
  static constexpr engine::Vec2 kStarStart{924, 575};

  hud::ShadowText WolrdText, RoomsClearedCountText, BetterThanText, LivesAmountText, CrystalsAmountText,
      SoftCurrencyAmountText, ExpAmountText;
  engine::ObjectRef ExpUpgradeBackground;  // shown while the stars fly
  engine::ObjectRef ExpAnchor;             // the bar's place: the stars' parent
  engine::ObjectRef StarIcon;
  bool tutorial = false;
  engine::Ref<engine::ui::Button> continue_button;

  // Times the panel was shown and closed (the report).
  int shown_count = 0, closed_count = 0;

  void show() override;
  void hide() override;
  void UpdateTexts();
  void UpdateTutorialTexts();
};

// Builds the panel under `parent` (hidden); `tutorial` for the tutorial's own panel.
WellDoneScreen* build_well_done_screen(engine::Transform* parent, bool tutorial);

}  // namespace vorlash
