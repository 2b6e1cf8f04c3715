#pragma once
// `vorlash --dump-save FILE`: the save as one JSON object, members in file order.
#include <iosfwd>
#include <string>

#include "game/save/save_data.hpp"

namespace vorlash {

// Prints the save and returns 0, or prints why the file is not a valid save to `err` and returns 1.
int dump_save(const std::string& path, std::ostream& out, std::ostream& err);
// The JSON text of one record (floats with enough digits to round-trip).
std::string save_to_json(const Save_Data& data);

}  // namespace vorlash
