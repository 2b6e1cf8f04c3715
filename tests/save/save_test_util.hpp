#pragma once
// Shared helpers for the save tests: sample records, file access and the canonical field text the
// Mono interop program prints.
#include <cstdint>
#include <string>
#include <vector>

#include "game/save/save_data.hpp"

namespace vorlash::test {

// A run in progress with odd values in every kind of field.
Save_Data mid_run_save();
std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
// One "name=value" line per member, in file order, in the Mono program's notation.
std::vector<std::string> canonical_lines(const Save_Data& data);
// A fresh empty directory under the test temp folder.
std::string fresh_dir(const std::string& name);

}  // namespace vorlash::test
