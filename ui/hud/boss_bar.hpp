#pragma once
// The room's boss at the top of the screen: its name over a wide health bar with a trailing band,
// plainly apart from the small bars over ordinary enemies. Bosses of one room share the bar, their
// health added up, under the name of the first. When a room with a boss starts, its entrance plays
// once: the name large across the middle of the screen and a roar, the camera showing the whole
// arena and settling on the fight from there, and play held for most of a second.
#include <string>

#include "engine/scene/object.hpp"
#include "game/time_stop.hpp"
#include "ui/hud/screen_kit.hpp"

namespace engine::ui {
class Image;
}

namespace vorlash {

class BossBar : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 0.9f;  // play held at the entrance, unscaled
  static constexpr float kCardSeconds = 1.8f;  // the name card's showing, unscaled
  static constexpr float kTrailSpeed = 0.5f;   // bar fractions a second the band follows down

  // --- Widgets (built by build_boss_bar) ---
  engine::Object* bar = nullptr;  // the top bar, shown while a boss lives
  engine::ui::Image* fill = nullptr;
  engine::ui::Image* trail = nullptr;
  hud::ShadowText name;
  engine::Object* card = nullptr;  // the entrance's name card
  engine::ui::Image* card_band = nullptr;
  hud::ShadowText card_name;
  hud::ShadowText card_title;

  void update() override;

  // What the bar shows now.
  float fraction() const { return fraction_; }
  bool entrance_playing() const { return hold_.held(); }
  const std::string& boss_key() const { return key_; }

 private:
  // Adds up the room's living bosses; false when none lives.
  bool gather(float& health, float& max_health);
  void start_entrance();
  void step_card(float dt);

  engine::ObjectRef room_;  // the room the entrance played in (its exit)
  bool entrance_done_ = false;
  TimeStop hold_;
  double hold_until_ = 0;
  float card_left_ = 0;
  float fraction_ = 1, trail_ = 1;
  float max_seen_ = 0;
  std::string key_, shown_key_;
};

// Builds the bar and its card on a canvas of their own under `rig`.
BossBar* build_boss_bar(engine::Transform* rig);

}  // namespace vorlash
