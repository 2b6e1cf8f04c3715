#pragma once
// Starting a zone without the menu. The program calls resume_or_start_zone once after start-up
// (app/game_app.cpp, after phase 3 has created the host object and the world system):
//   --zone N      start zone N as the menu's play button will (0 is the tutorial);
//   no --zone     resume the run in progress in the save (current_health > 0), else do nothing.
#include <optional>

namespace vorlash {

void resume_or_start_zone(std::optional<int> zone);
// A new run needs at least one life, though it does not spend one; resuming a run needs none.
bool has_life_for_new_run();

}  // namespace vorlash
