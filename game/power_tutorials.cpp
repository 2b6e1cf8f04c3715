/*
 * Stores the names of displayed power tutorials in a text note and combines it with the game
 * instance's flags to pick the next tutorial due. The note is read from disk on each query, so no
 * copy in memory can go stale. Marking a power reads the note, adds the name and writes the whole
 * set back.
 */
#include "game/power_tutorials.hpp"

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/gi.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_system.hpp"

namespace vorlash {

namespace {

constexpr const char* kPowerNames[POWER_COUNT] = {"FROST_NOVA", "ARMAGEDDON", "INVINCIBILITY"};

std::string note_path() { return save_directory() + "/power_tutorials"; }
constexpr size_t kMaxNoteBytes = 4096;  // three power names

std::array<bool, POWER_COUNT> read_note() {
  std::array<bool, POWER_COUNT> seen{};
  if (!saving_enabled()) return seen;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!read_regular_file(note_path(), bytes, why, kMaxNoteBytes)) return seen;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  // Lines that match no power name are ignored, and a repeated name just sets the same flag again.
  while (std::getline(in, line))
    for (int i = 0; i < POWER_COUNT; ++i)
      if (line == kPowerNames[i]) seen[static_cast<size_t>(i)] = true;
  return seen;
}

bool valid(int32_t power) { return power >= 0 && power < POWER_COUNT; }

}  // namespace

bool power_tutorial_displayed(int32_t power) { return valid(power) && read_note()[static_cast<size_t>(power)]; }

bool mark_power_tutorial_displayed(int32_t power) {
  if (!valid(power) || !saving_enabled()) return false;
  std::array<bool, POWER_COUNT> seen = read_note();
  // Already noted counts as success and spares a write.
  if (seen[static_cast<size_t>(power)]) return true;
  seen[static_cast<size_t>(power)] = true;
  std::string text;
  for (int i = 0; i < POWER_COUNT; ++i)
    if (seen[static_cast<size_t>(i)]) text += std::string(kPowerNames[i]) + "\n";
  std::string error;
  if (write_file_atomically(note_path(), std::vector<uint8_t>(text.begin(), text.end()), error)) return true;
  engine::Log::errorf("Power tutorials: cannot write the note: {}", error);
  return false;
}

void settle_power_tutorials_note() {
  if (saving_enabled()) settle_interrupted_write(note_path());
}

int32_t next_due_power_tutorial() {
  std::array<bool, POWER_COUNT> seen = read_note();
  for (int i = 0; i < POWER_COUNT; ++i) {
    auto index = static_cast<size_t>(i);
    // The lowest index wins. With powers 0 and 1 unlocked, both flagged as shown in GI but only
    // FROST_NOVA in the note, index 0 is passed over and 1 is returned.
    if (GI::unlocked_powers[index] && (!GI::power_tutorials_shown[index] || !seen[index])) return i;
  }
  return -1;
}

}  // namespace vorlash
