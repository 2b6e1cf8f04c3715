#pragma once
// The screens that stop a run in the middle: the pause screen, and the revive screen that opens
// when the hero dies. The in-run screens implement it.
#include <string_view>

namespace vorlash {

class RunStops {
 public:
  static constexpr std::string_view kBindingName = "RunStops";
  virtual ~RunStops() = default;

  // Opens (true) or closes (false) the pause screen. False when there is no pause screen: the
  // caller then stops play itself.
  virtual bool pause(bool paused) = 0;
  // The hero died: offers a revive (with its advertisement button or not) or ends the run.
  virtual void open_revive(bool show_ad) = 0;
};

}  // namespace vorlash
