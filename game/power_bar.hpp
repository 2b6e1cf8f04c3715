#pragma once
// The bar of the three powers, as the room and the hero's controls reach it: shown or hidden per
// room, refreshed when a use is bought, spent or won, the first-time tutorial of a power, and a
// power's key pressed as its button would be.
#include <cstdint>
#include <string_view>

namespace vorlash {

class PowerBar {
 public:
  static constexpr std::string_view kBindingName = "PowerBar";
  virtual ~PowerBar() = default;

  virtual void show(bool shown) = 0;
  // The uses left changed.
  virtual void refresh() = 0;
  virtual void show_tutorial(int32_t power) = 0;
  // A power's key or pad button: true when the bar took it (with its cool-down); false when no
  // bar is up, and the hero uses the power itself.
  virtual bool press(int32_t power) = 0;
};

}  // namespace vorlash
