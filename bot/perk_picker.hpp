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

namespace vorlash {

enum class PerkPolicy : uint8_t {
  Wait,   // leave the screen to the player
  First,  // the first option of every offer
};

std::optional<PerkPolicy> perk_policy_from_name(std::string_view name);

class PerkPicker : public engine::Component {
 public:
  PerkPolicy policy = PerkPolicy::First;
  int32_t presses = 0;  // pointer presses sent (tests)

  void update() override;

 private:
  bool lift_next_ = false;
  engine::Vec2 held_at_{};
};

// A surviving object with a PerkPicker; none is made when there is nothing for it to do.
PerkPicker* install_perk_picker(PerkPolicy policy);

}  // namespace vorlash
