#pragma once
// Reading one save file and judging it: the bytes, the decode, then the checks a decoded record
// must pass before the game takes it. The loader and `--dump-save` both go through here, so they
// never disagree about a file. Needs nothing of the game around it.
#include <optional>
#include <string>
#include <vector>

#include "game/save/save_data.hpp"

namespace vorlash {

// The bytes of a regular file of at most `max_bytes`, read without waiting on anything that is not
// one (a named pipe in the data directory would block a plain open for ever). False with `why`.
bool read_regular_file(const std::string& path, std::vector<uint8_t>& out, std::string& why, size_t max_bytes);
// Why a decoded record is not a save the game will load (empty when it is one).
std::string save_problem(const Save_Data& data);
// Reads, decodes and checks one file; nothing on failure, with the reason in `why`.
std::optional<Save_Data> read_save_file(const std::string& path, std::string& why);

}  // namespace vorlash
