#pragma once
// The room's friendly characters: the angel with its free perk, the travelling merchant with its
// perk behind an advertisement, and the decoy of the DUMMY perk that draws the enemies' fire.
#include "engine/core/date_time.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class Angel : public engine::Component {
 public:
  // The offer opens once the hero comes this close from the left.
  static constexpr float kReach = 1.25f;
  bool screen_open = false;

  void start() override;
  void update() override;

 private:
  bool missing_logged_ = false;
};

class AdMerchant : public engine::Component {
 public:
  // Whether a merchant created at `now` stays: its cool-down since the last one has passed and
  // the draw in [0, 1] is below the appear rate.
  static bool may_appear(engine::DateTime now, engine::DateTime last, int cooldown_seconds, float rate, float draw);

  // The half-size of the volume the hero walks into, around the merchant's middle.
  engine::Vec2 trigger_half{0.7f, 1.0f};

  void awake() override;
  void update() override;
};

class Dummy : public engine::Component {
 public:
  float time_to_live = 0;
  bool init = false;

  void init_stuff();
  void update() override;
  void on_disable() override { let_go(); }
  void on_destroy() override { let_go(); }

 private:
  void let_go();
};

}  // namespace vorlash
