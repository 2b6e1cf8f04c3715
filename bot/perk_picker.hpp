#pragma once
// A chooser for testers and the autoplay player that takes an option of every offer through real
// pointer presses on the roulette (--perk-policy), as a player's finger would.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"
#include "game/upgrade.hpp"

namespace engine::ui {
class Button;
}

namespace vorlash {

class LevelUpScreen;

// The merchant's button a player after free perks presses: continue once the perk is shown, the
// advertisement while a video is ready, else skip. Null while none of them can be pressed.
engine::ui::Button* merchant_answer(const LevelUpScreen& merchant);

enum class PerkPolicy : uint8_t {
  Wait,   // leave the screen to the player
  First,  // the first option of every offer
};

std::optional<PerkPolicy> perk_policy_from_name(std::string_view name);

class PerkPicker : public engine::Component {
 public:
  PerkPolicy policy = PerkPolicy::First;

  void update() override;

 private:
  void press(engine::Object* target);

  bool lift_next_ = false;
  engine::Vec2 held_at_{};
};

// A surviving object with a PerkPicker; none is made when there is nothing for it to do.
PerkPicker* install_perk_picker(PerkPolicy policy);

}  // namespace vorlash
