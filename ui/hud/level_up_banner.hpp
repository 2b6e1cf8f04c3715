#pragma once
// "LEVEL UP" over the hero for the moment between the bar filling and the roulette opening: the
// words pop in large and settle while a ring in the experience bar's colour spreads from the hero.
// It runs on unscaled time, so the slow motion under it does not draw it out; the level-up screen
// shows and hides it.
#include <string>

#include "engine/view/look.hpp"

namespace vorlash {

class LevelUpBanner : public engine::Look {
 public:
  // The words' colour and the ring's: the experience bar's, lightened to read over any sky.
  static constexpr engine::Color kWordsColour = engine::Color::rgb(190, 240, 255);
  static constexpr engine::Color kRingColour = engine::Color::rgb(90, 200, 255);
  static constexpr engine::Color kOutline = engine::Color::rgb(12, 22, 48);
  static constexpr float kAboveHero = 2.7f;  // world units from the hero's feet to the words' middle
  static constexpr float kHeight = 0.95f;    // world units the settled words stand

  // Shows the words of the localisation key "[level_up]".
  void show();
  void hide();
  bool shown() const { return shown_; }
  // Unscaled seconds since it was shown.
  double age() const;

  void late_update() override;
  void draw(engine::WorldPainter& painter) override;

 private:
  std::string words_;
  bool shown_ = false;
  double shown_at_ = 0;
};

// Builds the banner on an object of its own under `parent` (the hero's rig), hidden.
LevelUpBanner* build_level_up_banner(engine::Transform* parent);

}  // namespace vorlash
