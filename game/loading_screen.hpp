#pragma once
// The loading screen: a full-screen overlay created from the asset "loading_screen" while a
// loading bracket is open. Its bar runs at a tenth of the frame time, holds at 0.98 while a
// bracket is open (creeping above 0.9), and accelerates to 1 once the last bracket has closed;
// at 1 it clears is_loading (running the onFinishLoad callbacks) and destroys itself.
#include <array>
#include <string>

#include "engine/scene/object.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace vorlash {

class LoadingScreen : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> loading_text;
  engine::Ref<engine::ui::Text> loading_text_shadow;
  engine::Ref<engine::ui::Slider> slider;

  void awake() override;
  void update() override;

  float get_progress() const { return progress; }

 private:
  void show_progress();

  float progress = 0;
  std::array<char, 16> label_{};
};

// Registers the "loading_screen" template (canvas, panel, title, bar, percentage and its shadow).
void register_loading_screen_template();

// When the asset "loading_screen" cannot be loaded, no screen ever closes the bracket's loading
// state; this many seconds (unscaled) after the failed spawn, is_loading is cleared anyway and the
// waiting callbacks run, so the game does not stay frozen behind a screen that never came.
constexpr double kLoadingScreenFailureTimeout = 3.0;

}  // namespace vorlash
