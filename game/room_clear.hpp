#pragma once
// The room clear, paid once per room: when the enemy list is empty and no spawn is loading, the
// hero collects the room's rewards. Checked at every death and every tick by the exit, so a clear
// that had to wait for the last enemy's drops to load is not lost.
namespace vorlash {

// True when this call paid the clear.
bool check_room_clear();

}  // namespace vorlash
