#pragma once
// The in-run overlay: the hero's health bar with its trailing damage band, the run level and its
// experience bar filling across level-ups, the gold counting up, a two-second popup naming the perk
// just taken, the room and zone labels and the pause button. Every number is written to its label
// and to the shadow label behind it. Animations step in update() on game time (the popup on
// unscaled time), so a stopped game holds them; nothing here allocates once the labels are warm.
#include <array>
#include <cstdint>
#include <string>

#include "engine/render/renderer.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/widget.hpp"
#include "game/time_stop.hpp"
#include "game/upgrade.hpp"

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace vorlash {

class LevelUpScreen;

// A label and its drop shadow, always written together.
struct ShadowedText {
  engine::ui::Text* text = nullptr;
  engine::ui::Text* shadow = nullptr;
  void set(std::string_view value);
  void set_number(int64_t value);
  void set_active(bool active);
};

// The hero's bar: filled to `value`, with the band of recent damage down to `old_value` shrinking
// toward it with a half-second time constant, and one segment per 100 of maximum health. `fill` and
// `band` are opaque: each is laid a little over the start of the part after it.
class HealthBar : public engine::ui::Widget {
 public:
  float value = 1;
  float old_value = 1;
  float steps = 5;
  engine::Color back = engine::Color::rgb(40, 20, 24, 220);
  engine::Color fill = engine::Color::rgb(80, 220, 90);
  engine::Color band = engine::Color::rgb(250, 240, 200);

  void set_value(float new_value);
  void set_steps(float s) { steps = s; }
  void update() override;
  void draw(engine::Renderer& renderer, const engine::ui::DrawArea& area) override;
};

class HUD : public engine::Component {
 public:
  static constexpr float kPopupSeconds = 2;

  // --- Widgets (built by build_hud) ---
  engine::ui::Slider* xp_bar = nullptr;
  ShadowedText run_level;
  ShadowedText gold;
  ShadowedText health_text;
  ShadowedText room_label;
  ShadowedText zone_label;
  ShadowedText SelectedPerkTitle;
  ShadowedText SelectedPerkDescription;
  engine::ui::Image* SelectedPerkImage = nullptr;
  engine::Object* PopupSelectedPerk = nullptr;
  engine::ui::Button* pause_button = nullptr;
  HealthBar* health_bar = nullptr;
  engine::Ref<LevelUpScreen> level_up_screen;
  engine::Ref<LevelUpScreen> merchant_screen;

  // --- Tuning ---
  float exp_animation_speed = 15;  // bar fractions per second
  float gold_update_speed = 0.2f;  // seconds of game time per gold unit

  // --- Interface ---
  void set_experience(float value);
  void set_gold(int32_t value);
  void play_xp_gain_animation(int32_t level_up_times, float new_xp_value);
  void play_gold_gain_animation(int32_t total_gold_earned);
  void gain_all_gold_immediately(int32_t total_gold_earned);
  void gain_all_xp_immediately(float new_xp_value);
  void StartAnimationSelectedPerk(int32_t perkIndex);
  // The pause button's work: opens or closes the pause screen.
  void PauseGame(bool pause);
  bool is_paused() const;
  // Writes the room and zone labels from the run state.
  void refresh_room_labels();
  void refresh_health();

  int32_t shown_gold() const { return shown_gold_; }
  int32_t gold_target() const { return gold_target_; }
  bool xp_animating() const { return xp_levels_left_ > 0 || xp_animating_; }
  bool gold_animating() const { return shown_gold_ < gold_target_; }
  bool popup_shown() const;

  void start() override;
  void update() override;
  // After the tick's triggers too, so a screen that opened in it never shows the labels under its title.
  void late_update() override;

 private:
  void step_xp(float dt);
  void step_gold(float dt);
  void write_level();
  // An offer's screen puts its title where the top row stands; the HUD waits behind it.
  void make_way_for_titles();

  // Experience animation: levels still to fill, the value the bar heads for, and where it is.
  int32_t xp_levels_left_ = 0;
  bool xp_animating_ = false;
  float xp_target_ = 0;
  float xp_current_ = 0;
  int32_t shown_gold_ = 0;
  int32_t gold_target_ = 0;
  float gold_wait_ = 0;
  double popup_left_ = 0;
  int32_t last_level_written_ = -1;
  std::string level_prefix_;  // "Lvl. ", read once so the level writes without allocating
  int64_t shown_health_ = -1;
  int32_t labelled_room_ = -1;
  int32_t labelled_zone_ = -1;
  bool hidden_for_title_ = false;
};

// Builds the HUD on a canvas of its own under `parent`.
HUD* build_hud(engine::Transform* parent);

}  // namespace vorlash
