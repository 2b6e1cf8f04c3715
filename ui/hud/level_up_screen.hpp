#pragma once
// The overlay on which the hero gains perks: a run level-up (three perks landing in a slot-machine
// roulette, a crystal reroll and now and then an advertisement reroll), the angel (two perks at
// once, no reroll), and in a second instance the merchant (one hidden perk shown after a rewarded
// advertisement). Play stands still while it is open; everything on it runs on unscaled time.
// Options are chosen by pointer (press and release within 0.2 s; a longer hold only reads the
// hint), or by keys and pad through the interface's one focus (engine/ui/navigation): the arrows
// or the d-pad move it over the cards and the buttons, Enter, Space or A press what it is on, and
// the hint under the cards tells of the card it is on. A reroll the purse cannot pay shows its
// price dimmed; pressing it opens the shop, or says there are not enough crystals.
// A run level gained is a moment before it is a choice: "LEVEL UP" stands over the hero for half a
// second of slow motion, then the roulette opens.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "combat/perk_catalogue.hpp"
#include "engine/scene/object.hpp"
#include "game/time_stop.hpp"

namespace engine::ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace vorlash {

class HUD;
class LevelUpBanner;

class LevelUpScreen : public engine::Component {
 public:
  static constexpr float kRollDuration = 2.04f;
  static constexpr float kRollAmplitude = 260;
  static constexpr float kRollFrequency = 3;
  static constexpr std::array<float, 3> kSlotEnds = {1.0f, 1.5f, 2.0f};
  static constexpr double kClickSeconds = 0.2;
  static constexpr double kNoticeSeconds = 1.6;  // unscaled
  static constexpr float kRerollSpread = 230;    // the two rerolls' distance from the middle
  static constexpr float kCardSpacing = 500;     // between the middles of two cards side by side
  static constexpr float kCardsY = -60;
  static constexpr std::string_view kNotEnoughCrystals = "not enough crystals";
  static constexpr double kAnnounceSeconds = 0.5;  // unscaled, "LEVEL UP" before the roulette
  static constexpr float kAnnouncePace = 0.35f;    // play's pace meanwhile

  enum class State : uint8_t { Closed, Announcing, Rolling, Choosing, Merchant };

  struct Slot {
    engine::Object* root = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Text* text_shadow = nullptr;
    engine::ui::Image* image = nullptr;    // the real perk once landed
    engine::ui::Image* image_2 = nullptr;  // the roulette's decoy
    engine::ui::Image* border = nullptr;
    engine::ui::Button* button = nullptr;
  };

  // --- Screen state ---
  int32_t level_up_times = 0;
  std::array<Upgrade, 3> options{Upgrade::COUNT, Upgrade::COUNT, Upgrade::COUNT};
  int32_t option_count = 0;
  bool angel = false;
  int32_t clicked_perk_index = -1;
  double clicked_perk_time = 0;
  bool EndAnimation = false;
  bool PauseBolling = false;
  bool merchant = false;  // this instance is the merchant's
  // Tests and the run report read these.
  int32_t offers_shown = 0;
  int32_t perks_taken = 0;

  // --- Widgets (built by build_level_up_screen) ---
  engine::Object* screen = nullptr;  // what is shown and hidden
  std::array<Slot, 3> slots{};
  engine::ui::Text* hint = nullptr;
  engine::ui::Text* hint_shadow = nullptr;
  // What the offer is, over the cards: a level gained, the zone's starting perk, the angel, the
  // merchant.
  engine::ui::Text* title = nullptr;
  engine::ui::Text* title_shadow = nullptr;
  engine::ui::Text* subtitle = nullptr;
  engine::ui::Text* crystal = nullptr;
  engine::ui::Text* crystal_shadow = nullptr;
  engine::ui::Text* reroll_text = nullptr;
  engine::ui::Text* reroll_text_shadow = nullptr;
  engine::ui::Image* reroll_gem = nullptr;
  // A short word over the reroll row ("not enough crystals").
  engine::ui::Text* notice = nullptr;
  engine::ui::Text* notice_shadow = nullptr;
  engine::Color price_color{}, gem_color{};  // the reroll price's when the purse holds it
  engine::ui::Button* Reroll_Button = nullptr;
  engine::ui::Button* Ad_Reroll_Button = nullptr;
  engine::ui::Button* BtnEndAnimation = nullptr;
  // Merchant elements.
  engine::Object* merchantScreen = nullptr;
  engine::Object* perkMerchantPlaceholder = nullptr;
  engine::ui::Button* adButton = nullptr;
  engine::ui::Button* skipButton = nullptr;
  engine::ui::Button* continueButton = nullptr;
  engine::Ref<HUD> hud;
  engine::Ref<LevelUpBanner> banner;

  // --- Interface ---
  void ShowScreen(bool angel_offer, bool canReroll, bool canAdReroll);
  // `count` run levels gained: "LEVEL UP" over the hero, then a roulette for each.
  void announce_level_ups(int32_t count);
  void ShowMerchantScreen();
  void actually_show();
  void clicked_perk_button(int32_t i);
  void choose_perk_release(int32_t i);
  void exited_button();
  void reroll();
  void ad_reroll();
  void OnEndAnimation() { EndAnimation = true; }
  void on_watch_add_button_pressed();
  void merchant_continue();
  void get_perk(int32_t perk_index);
  void hide();
  void update_crystal_text();
  bool is_open() const { return state_ != State::Closed; }
  State state() const { return state_; }
  int32_t reroll_price() const;
  bool reroll_affordable() const;
  // The card the focus is on, or -1.
  int32_t focused() const;
  bool notice_shown() const;
  // The roulette's clock (tests).
  float roll_timer() const { return timer_; }

  void update() override;
  void on_application_pause(bool paused) override { PauseBolling = paused; }
  void on_application_focus(bool focused) override {
    if (focused) PauseBolling = false;
  }
  void on_destroy() override;

 private:
  void ShowRoullete(bool angel_offer, bool canReroll, bool canAdReroll);
  void roll(bool angel_offer, bool showRerollButton, bool showAdRerollButton);
  void generate_perks(bool angel_offer);
  void start_roulette();
  void step_roulette(float dt);
  void land_slot(int32_t i);
  void finish_roulette();
  void ActivateRerollButtons(bool canReroll, bool canAdReroll);
  void write_reroll_price();
  void set_hint(int32_t option);
  void show_slot_texts(int32_t i, bool shown);
  // The shown cards side by side around the middle.
  void lay_out_cards(int32_t count);
  void write_titles(const char* title_key, const char* subtitle_key);
  void follow_focus();
  void show_notice(std::string_view text);
  void step_notice();
  void step_announcement();
  void log_choice(Upgrade perk);
  void log_offer() const;

  State state_ = State::Closed;
  TimeStop stop_;
  float timer_ = 0;
  bool first_step_ = false;
  bool show_reroll_ = false;
  bool show_ad_reroll_ = false;
  const engine::ui::Button* hinted_focus_ = nullptr;  // the focus the hint was last written for
  double notice_left_ = 0;
  double announce_left_ = 0;
  bool level_gained_ = false;  // the offer is for a run level (not the zone's starting perk)
  std::array<bool, 3> landed_{};
  std::array<float, 3> up_{};    // the main image's height above the slot's centre
  std::array<float, 3> up_2_{};  // the decoy's
  uint64_t chosen_frame_ = UINT64_MAX;
  std::string price_;  // reused for every price write
};

// Builds the screen's widgets on a canvas of its own under `parent` and returns the component.
// The merchant instance gets the merchant's panel and buttons instead of the reroll row.
LevelUpScreen* build_level_up_screen(engine::Transform* parent, bool merchant);

}  // namespace vorlash
