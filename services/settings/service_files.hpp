#pragma once
// Small files of the services in the data directory (settings, consent, the reminder schedule):
// read whole, and replaced whole so a kill mid-write leaves the old file or the new one, never half.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.hpp"

namespace vorlash {

// None when the file is missing or unreadable.
std::optional<std::string> read_small_file(const std::filesystem::path& path);
// Writes through "<name>.<pid>.tmp" and renames it over `path`; false (and nothing changed) when
// that fails. A temporary left by a kill is removed by remove_stray_temporaries.
bool replace_small_file(const std::filesystem::path& path, std::string_view text);
void remove_stray_temporaries(const std::filesystem::path& path);

// "2026-05-01T12:00:00.123Z": the instant as every service line carries it.
std::string iso_utc(engine::DateTime when);
// Reads what iso_utc writes (milliseconds optional); none for anything else.
std::optional<engine::DateTime> parse_iso_utc(std::string_view text);

// A random version-4 GUID in its 36-character lower-case form. It draws from its own source, so
// event ids never move the game's seeded random numbers.
std::string new_service_guid();

}  // namespace vorlash
