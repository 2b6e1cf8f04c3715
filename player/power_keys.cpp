#include "player/power_keys.hpp"

#include <array>

#include "game/power.hpp"

namespace vorlash {
namespace {

using engine::Key;
using engine::PadButton;

constexpr std::array<PowerKeys, POWER_COUNT> kKeys{{
    {Key::One, PadButton::LeftShoulder, "1", "LB"},
    {Key::Two, PadButton::RightShoulder, "2", "RB"},
    {Key::Three, PadButton::Y, "3", "Y"},
}};

}  // namespace

const PowerKeys& power_keys(int32_t power) {
  return power >= 0 && power < POWER_COUNT ? kKeys[static_cast<size_t>(power)] : kKeys[0];
}

bool power_key_went_down(int32_t power) {
  const PowerKeys& k = power_keys(power);
  return engine::Input::went_down(k.key) || engine::Input::went_down(k.pad);
}

}  // namespace vorlash
