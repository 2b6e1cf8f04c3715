/*
 * Keeps a one-room note in a file in the save directory: written at a death, removed when settled,
 * and compared with the run record on resuming. With saving disabled nothing is written and no
 * death is reported.
 */
#include "game/pending_death.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"

namespace vorlash {

namespace {

std::string note_path() { return save_directory() + "/pending_death"; }

// Level "Crypt" with 3 rooms completed gives "Crypt\n3\n"; one more completed room and the note no
// longer matches.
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
  std::error_code ec;
  // The error code form does not throw, and a missing note is fine.
  std::filesystem::remove(note_path(), ec);
}

bool pending_death_in_this_room() {
  if (!saving_enabled() || GI::persistentRunData.current_health <= 0) return false;
  std::ifstream in(note_path());
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text == this_room();
}

}  // namespace vorlash
