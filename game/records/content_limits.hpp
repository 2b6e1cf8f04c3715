#pragma once
// How far content may reach. Records beyond these are refused, so the rest of the game (and what
// a save may say about a run inside the content) can count on them.
#include <cstddef>
#include <cstdint>

namespace vorlash {

constexpr int32_t kMaxZones = 1000;           // entries of the zone list
constexpr int32_t kMaxSequencesInZone = 100;  // level sequences of one zone
constexpr int32_t kMaxRoomNumber = 1000;      // room numbers inside a zone (a sequence's first and last)
constexpr float kMaxDifficulty = 100;         // a sequence's enemy scaling (the built-in zones reach 2.4)
constexpr size_t kMaxPlacementsInRoom = 256;  // things placed in one room (the built-in rooms place 16)

}  // namespace vorlash
