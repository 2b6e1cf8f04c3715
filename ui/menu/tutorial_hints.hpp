#pragma once
// What each tutorial panel says to the player in front of it. The table's own hints are written for
// a touch screen; a player on the keyboard is told their own keys (as bound on the settings
// screen), a player with a pad its sticks and buttons. Panels that name no control read the same
// on every device.
#include <string>

#include "engine/ui/touch_controls.hpp"
#include "game/controls.hpp"
#include "game/tutorial_rooms.hpp"

namespace vorlash {

struct TutorialHint {
  std::string first;
  std::string second;  // the start panel's line under the first; empty on the others
};

TutorialHint tutorial_hint(Tutorial_State state, engine::ui::InputKind device,
                           const KeyBindings& keys = Controls::bindings);

// The keys of an action as a player reads them: "W, UP OR SPACE"; empty when it has none.
std::string keys_of(Action action, const KeyBindings& keys);
// The two run keys side by side: "A / D OR LEFT / RIGHT".
std::string run_keys(const KeyBindings& keys);

}  // namespace vorlash
