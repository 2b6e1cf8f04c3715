#pragma once
// Loads the record of every room of every zone into the record cache, which keeps each record for
// the whole process. A long run fills that cache anyway, room by room as it first enters each one;
// loading them all up front lets a measurement of the heap start from the cache it will end with.
#include <memory>

#include "engine/routine/routine.hpp"

namespace vorlash {

struct Room_Prefetch {
  int rooms = 0;  // room records asked for (a room named by two sequences counts once per name)
  bool done = false;
};

// Starts every room's load at once, then waits for all of them; `progress` is filled as it goes.
engine::Routine prefetch_all_rooms(std::shared_ptr<Room_Prefetch> progress);

}  // namespace vorlash
