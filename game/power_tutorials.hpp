#pragma once
// Which power tutorials were really put on screen. The save's power_tutorials_shown was set by
// builds that had no tutorial overlay yet, so a save can say "shown" for a tutorial nobody saw.
// The save file keeps its shape; this note sits beside it in the data directory (one power name a
// line) and is written only when an overlay has been displayed. A tutorial is due when its power
// is unlocked and either the save or this note says it was not shown.
#include <cstdint>

namespace vorlash {

bool power_tutorial_displayed(int32_t power);
// Records that the overlay of `power` was displayed (false when the note cannot be written).
bool mark_power_tutorial_displayed(int32_t power);
// The power whose tutorial is due, or -1.
int32_t next_due_power_tutorial();
// Settles what a note write killed part-way left (start-up).
void settle_power_tutorials_note();

}  // namespace vorlash
