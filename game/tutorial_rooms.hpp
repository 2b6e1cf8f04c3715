#pragma once
// The tutorial zone's four rooms as the rest of the game sees them: which room of the zone is in
// play, the steps of the tutorial with the names the onboarding events give them, and the one
// question the run start and the pause screen ask (is_in_tutorial). The room's own guide, with its
// panels and pointers, lives with the menus (ui/menu/tutorial.hpp).
#include <array>
#include <cstdint>
#include <string_view>

namespace vorlash {

enum class Tutorial_State : int32_t {
  TUTORIAL_START = 0,
  MOVE = 1,
  GO_TO_EXIT = 2,
  JUMP = 3,
  HOLD_JUMP = 4,
  DOUBLE_JUMP = 5,
  SHOOT = 6,
  PORTAL_OPEN = 7,
  UP_PLATFORM = 8,
  FALL_PLATFORM = 9,
};
inline constexpr size_t kTutorialStateCount = 10;

// "TUTORIAL_START", ... as the onboarding events name the steps.
std::string_view tutorial_state_name(Tutorial_State state);

struct TutorialRoom {
  int32_t level;
  int32_t sequence;
  std::string_view name;  // the tutorial name its onboarding events carry
  Tutorial_State entry_state;
};

// Rooms 1 to 4, in order.
const std::array<TutorialRoom, 4>& tutorial_rooms();

// 1 to 4 for the tutorial room in play, 0 outside the tutorial zone's rooms. Asks nothing of
// the services.
int tutorial_room_number();

// Whether play is in the tutorial. Outside it, the analytics hear that the tutorial is behind
// the player (step -2), every time it is asked.
bool is_in_tutorial();

// "tp_tutorial_step_finished" to the attribution service; logged when there is none to tell.
void report_onboarding_step(std::string_view tutorial_name, Tutorial_State step, std::string_view step_number);

}  // namespace vorlash
