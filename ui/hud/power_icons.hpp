#pragma once
// Procedural pictures of the three powers, registered in the sprite library under their names
// ("FROST_NOVA", "ARMAGEDDON", "INVINCIBILITY"): a snowflake, a falling meteor and a starred
// shield, each on a dark disc of its colour so it reads on any button.
#include <cstdint>

#include "engine/core/math.hpp"

namespace vorlash {

// The colour a power is known by (its button's ring, its shop panel).
engine::Color power_color(int32_t power);
// Adds the three pictures to SpriteLibrary::shared().
void register_power_icons();

}  // namespace vorlash
