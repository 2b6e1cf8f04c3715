#pragma once
// How the in-run interface names the zone being played, the same on the HUD and the pause screen:
// the tutorial, or "World 2 - Zone 3" for a global zone index (five zones to a world), in the
// words of the text table.
#include <cstdint>
#include <string>

namespace vorlash {

std::string zone_title(int32_t zone_index);

}  // namespace vorlash
