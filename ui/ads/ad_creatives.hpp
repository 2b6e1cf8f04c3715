#pragma once
// What the house ads promote: the game's own worlds, bosses and legendary perks, one creative per
// row, taken from the content the game ships. A creative number picks a row, turning between the
// three kinds so that ads in a row differ.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace vorlash {

enum class CreativeKind : uint8_t { World, Boss, Perk };

struct AdCreative {
  CreativeKind kind = CreativeKind::World;
  std::string subject;  // the world's number, the boss's kind key, the perk's enum name
  std::string headline;
  std::string tagline;
  engine::Color sky_top, sky_bottom, ground, accent;
};

// Every creative, built once from the built-in content.
const std::vector<AdCreative>& house_creatives();
const AdCreative& creative_for(uint32_t number);

}  // namespace vorlash
