#pragma once
// A death still waiting on the revive screen, noted beside the save (the save file keeps its
// shape). The run record keeps the health the room began with, so a game closed or killed on the
// revive screen neither loses the run nor revives the hero for free: the resumed room finds the
// note and offers the revive again. The note names the room, so it cannot follow into another run.
namespace vorlash {

void note_pending_death();
void clear_pending_death();
// The note names the room the run record is in.
bool pending_death_in_this_room();
// Settles what a note write killed part-way left (start-up).
void settle_pending_death_note();

}  // namespace vorlash
