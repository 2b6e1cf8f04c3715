#pragma once
// The save file against the game instance: save.sav in the data directory, written through a
// temporary file that is synced and renamed over it, so a crash at any moment leaves a loadable save
// (the new one, the old one, or the old one kept as the backup save.sav__).
//
// Files: P = <dir>/save.sav, T = P + "_" (being written), B = P + "__" (the previous P during a
// replace), P + ".bad" (the newest file that failed to load, kept for inspection).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/date_time.hpp"
#include "game/save/save_data.hpp"

namespace vorlash {

// Empty: there is no usable data directory; nothing is read or written and every save fails.
void set_save_directory(std::string directory);
bool saving_enabled();
const std::string& save_directory();
std::string save_path();  // P

// Writes the game's state to P. Returns false (logged, P untouched) when the file cannot be written.
bool save_save();
// The saves of this process: a run whose saves failed has lost what it played since the last good
// one, which a headless or bot run must not end by reporting as success.
struct SaveTally {
  int written = 0;
  int failed = 0;          // writes tried and failed (not the saves of a game that runs without saving)
  std::string last_error;  // of the last failed write
};
const SaveTally& save_tally();
// Loads P, or recovers the backup B, or creates a new save state when neither is a valid save.
void load_or_create_save();
// Loads one file; a file that is not a valid save is moved aside and the loader falls back as above.
void load_save(const std::string& path);
// A new save state in memory (tutorial mode, starting currencies); the first save writes the file.
void create_save();
// Deletes P (and B), then loads or creates as at start-up.
void delete_save();

// The pieces the above are made of, for tests and tools.
Save_Data build_save_data(engine::DateTime now);
// Copies a decoded record into the game; the record must already have passed its version check.
void apply_save_data(const Save_Data& data, engine::DateTime now);
// Whether today's session count carries over from the last session's date.
bool keeps_today_sessions(engine::DateTime now, engine::DateTime last_session);
// Writes bytes to `path` + "_", syncs it and renames it over `path`, keeping the old file as
// `path` + "__" until the new one is in place. Returns false and sets `error` on failure.
bool write_file_atomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
// What a write of `path` killed part-way leaves, settled: the half-written `path` + "_" is
// removed, and the kept previous `path` + "__" is removed beside a `path` or takes its place when
// there is none. For the small notes written as above; the save itself is settled by its loader.
void settle_interrupted_write(const std::string& path);

}  // namespace vorlash
