/*
 * Keeps one small text note holding the run record's level name and completed-room count, and
 * answers whether it still matches the record in memory. Writing and checking both build that text
 * with this_room(), so they agree on its form. With saving disabled nothing touches the disk and
 * the check answers false.
 */
#include "game/pending_death.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_system.hpp"

namespace vorlash {

namespace {

std::string note_path() { return save_directory() + "/pending_death"; }
constexpr size_t kMaxNoteBytes = 4096;  // a room key and a count

std::string this_room() {
  return GI::persistentRunData.level_name + "\n" + std::to_string(GI::persistentRunData.rooms_completed) + "\n";
}

}  // namespace

void note_pending_death() {
  if (!saving_enabled()) return;
  std::string text = this_room();
  std::string error;
  if (!write_file_atomically(note_path(), std::vector<uint8_t>(text.begin(), text.end()), error))
    engine::Log::errorf("Revive: cannot note the pending death: {}", error);
}

void clear_pending_death() {
  if (!saving_enabled()) return;
  // The error_code overload does not throw, so clearing when no note exists is harmless.
  std::error_code ec;
  std::filesystem::remove(note_path(), ec);
}

void settle_pending_death_note() {
  if (saving_enabled()) settle_interrupted_write(note_path());
}

bool pending_death_in_this_room() {
  if (!saving_enabled() || GI::persistentRunData.current_health <= 0) return false;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!read_regular_file(note_path(), bytes, why, kMaxNoteBytes)) return false;
  // The whole text must match: a note ending in "3" no longer counts once rooms_completed is 4,
  // even if never cleared.
  return std::string(bytes.begin(), bytes.end()) == this_room();
}

}  // namespace vorlash
