#pragma once
// What a key is called on screen: a letter or digit as itself, the others by their localised
// names ("SPACE", "ESC").
#include <optional>
#include <string>

#include "engine/input/input.hpp"

namespace vorlash {

std::string key_caption(engine::Key key);
// "-" for an empty slot.
std::string key_caption(std::optional<engine::Key> key);

}  // namespace vorlash
