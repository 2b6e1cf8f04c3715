/*
 * Copies a zone's sequences field by field. A field added to Level_Sequence must be added here
 * too, or copies lose it.
 */
#include "game/records/worlds.hpp"

namespace vorlash {

World::World(const World& other) {
  level_sequences.reserve(other.level_sequences.size());
  for (const Level_Sequence& sequence : other.level_sequences) {
    Level_Sequence copy;
    copy.env = sequence.env;
    copy.first = sequence.first;
    copy.last = sequence.last;
    copy.difficulty = sequence.difficulty;
    copy.levels = sequence.levels;
    level_sequences.push_back(std::move(copy));
  }
}

}  // namespace vorlash
