#pragma once
// The house network's full-screen ad, over everything else and surviving scene loads (an
// interstitial stays up while the menu loads behind it). An interstitial can be closed after its
// few seconds; a rewarded video counts down and pays only when it ran to its end, and can be
// skipped earlier without its reward. Time is unscaled: the game under it is usually stopped.
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "services/ads/ad_screen.hpp"
#include "ui/ads/ad_artwork.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class HouseAdScreen : public engine::Component, public AdScreen {
 public:
  engine::ObjectRef screen;
  AdArtwork* artwork = nullptr;
  hud::ShadowText headline, tagline, badge, progress_text, close_caption;
  engine::ui::Button* close_button = nullptr;
  engine::ui::Image* progress_bar = nullptr;
  engine::ObjectRef progress;

  bool open(const AdShowing& showing, AdScreenListener& listener) override;
  bool is_open() const override;

  const AdShowing& showing() const { return showing_; }
  float elapsed() const { return elapsed_; }
  // Whether the close button does anything now, and whether pressing it would pay a reward.
  bool closable() const;
  bool watched_to_end() const;
  void close();

  void update() override;

 private:
  void show_state();
  AdShowing showing_;
  AdScreenListener* listener_ = nullptr;
  float elapsed_ = 0;
  int shown_seconds_ = -1;
  bool shown_done_ = false;
};

// Builds the screen on its own persistent canvas, closed.
HouseAdScreen* build_house_ad_screen();

// The ad screen as the house network sees it: built on its own canvas the first time an ad is
// shown (and again should the world have been cleared since), so it can be bound before the game
// has a world to build it in.
class HouseAdScreens : public AdScreen {
 public:
  bool open(const AdShowing& showing, AdScreenListener& listener) override;
  bool is_open() const override;
  // The screen once built (the bot presses its buttons); null before the first ad.
  HouseAdScreen* screen() const { return screen_.get(); }

 private:
  engine::Ref<HouseAdScreen> screen_;
};

}  // namespace vorlash
