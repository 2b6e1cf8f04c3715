/*
 * Looks up a power's action, pad button and label in one table and tells whether either input went
 * down.
 */
#include "player/power_keys.hpp"

#include <array>

#include "game/power.hpp"

namespace vorlash {
namespace {

using engine::PadButton;

// The Power value is the index, so the rows must keep its order.
constexpr std::array<PowerKeys, POWER_COUNT> kKeys{{
    {Action::Power1, PadButton::LeftShoulder, "LB"},
    {Action::Power2, PadButton::RightShoulder, "RB"},
    {Action::Power3, PadButton::Y, "Y"},
}};

}  // namespace

const PowerKeys& power_keys(int32_t power) {
  return power >= 0 && power < POWER_COUNT ? kKeys[static_cast<size_t>(power)] : kKeys[0];
}

// An out-of-range power answers for row 0, not false.
bool power_key_went_down(int32_t power) {
  const PowerKeys& k = power_keys(power);
  return Controls::went_down(k.action) || engine::Input::went_down(k.pad);
}

}  // namespace vorlash
